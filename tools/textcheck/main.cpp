/*
 * Passes the arguments behind the program's name to RunCheckBaseTexts and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "CheckCommand.h"

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quillor::textcheck::RunCheckBaseTexts(args, std::cout, std::cerr);
}
