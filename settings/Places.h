// Where Quillor's files are.
#pragma once

#include <string>

namespace quillor {

// $XDG_CONFIG_HOME/Quillor.ini, or ~/.config/Quillor.ini. A relative
// XDG_CONFIG_HOME is ignored, so the place never depends on the current directory.
// Empty when no home folder can be found at all.
std::string SettingsFilePath();

}  // namespace quillor
