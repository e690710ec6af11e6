// Where Quillor's files are: the settings file, and the data (base texts,
// help file) of an installed Quillor.
#pragma once

#include <string>
#include <vector>

namespace quillor {

inline constexpr const char* SettingsFileName = "Quillor.ini";

// $XDG_CONFIG_HOME/Quillor.ini, or ~/.config/Quillor.ini. A relative
// XDG_CONFIG_HOME is ignored, so the place never depends on the current directory.
// Empty when no home folder can be found at all.
std::string SettingsFilePath();

// Where an install puts the data as seen from a program installed beside it in
// <prefix>/bin: <programFolder>/../share/quillor (as the build computed it for
// its install folders), right for any prefix the install went to.
std::string DataFolderBeside(const std::string& programFolder);

// The data folders of an installed Quillor, for the running program: the one
// beside it, then the one of the prefix the build was configured for.
std::vector<std::string> InstalledDataFolders();

}  // namespace quillor
