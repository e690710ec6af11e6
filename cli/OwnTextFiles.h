#pragma once

#include <string>
#include <vector>

namespace quillor {

// The files that --own-texts names: each file as it is, each folder as its
// *.txt files in name order. False, with the reason, for a name that is
// neither, or a folder without one.
bool ExpandOwnTexts(const std::vector<std::string>& names, std::vector<std::string>& files, std::string& error);

}  // namespace quillor
