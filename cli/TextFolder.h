#pragma once

#include <optional>
#include <string>

namespace quillor {

// The folder quillor-gen reads the base texts from: the one named by --texts,
// otherwise the current directory (returned as the empty string, which the
// engine takes as "bare file names"), as in the window.
std::string PickTextFolder(const std::optional<std::string>& requested);

// The folder as a reader would want to see it: absolute, the current directory
// spelled out.
std::string DescribeTextFolder(const std::string& folder);

}  // namespace quillor
