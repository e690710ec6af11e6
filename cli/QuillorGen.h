// quillor-gen from its arguments to its exit status, with the streams passed in
// so that the whole program can also be run inside a test.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillor {

enum ExitStatus : int { ExitDone = 0, ExitWriteFailed = 1, ExitUsage = 2, ExitBrokenInstall = 3 };

// args without the program name; the text (or the help) goes to the descriptor
// out, which is closed at the end, and everything else to err.
int RunQuillorGen(const std::vector<std::string>& args, int out, std::ostream& err);

}  // namespace quillor
