// quillor-gen from its arguments to its exit status, with the streams passed in
// so that the whole program can also be run inside a test.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillor {

enum ExitStatus : int { ExitDone = 0, ExitUsage = 2, ExitBrokenInstall = 3 };

// args without the program name; out receives the text, err everything else.
int RunQuillorGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quillor
