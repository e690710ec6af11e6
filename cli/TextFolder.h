#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/Places.h"

namespace quillor {

// The folder quillor-gen reads the base texts from: the one named by --texts;
// otherwise the current directory (returned as the empty string, which the
// engine takes as "bare file names"), as in the window; and when the current
// directory holds none of them, the first installed data folder that does. With no
// texts anywhere it stays the current directory, where the run then reports
// them missing.
std::string PickTextFolder(const std::optional<std::string>& requested,
                           const std::vector<std::string>& installed = InstalledDataFolders());

// Why the folder named by --texts cannot be one, or empty. Only something that
// is there and is no folder is refused here; a folder that is missing is the
// run's to report, as missing texts.
std::string RefuseTextFolder(const std::string& folder);

// What keeps the base texts in `folder` from being read, in English: the folder
// is not there, or which texts are missing or cannot be opened.
std::string MissingBaseTexts(const std::string& folder);

// The folder as a reader would want to see it: absolute, the current directory
// spelled out.
std::string DescribeTextFolder(const std::string& folder);

}  // namespace quillor
