#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillor {

// The files that --own-texts names: each file as it is, each folder as its
// *.txt files in name order. False, with the reason, for a name that is
// neither, a folder without one, or a folder with a *.txt link to nothing.
bool ExpandOwnTexts(const std::vector<std::string>& names, std::vector<std::string>& files, std::string& error);

// Why the files are more than `limitMiB` MiB in all, or empty. A file that is
// not there counts nothing: reading it says what is wrong.
std::string OverOwnTextsLimit(const std::vector<std::string>& files, std::uint32_t limitMiB);

}  // namespace quillor
