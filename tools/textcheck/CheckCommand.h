// check_basetexts [--all] [DIR]: whether the base texts in DIR (by default the
// current directory, where the engine looks) let every run go on.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillor::textcheck {

// Exit status: 0 sound, 1 findings (listed on `out`), 2 bad arguments or
// texts that cannot be read (said on `err`).
int RunCheckBaseTexts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quillor::textcheck
