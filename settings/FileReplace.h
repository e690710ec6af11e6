// Replacing a file as a whole, so that whatever happens to the program while
// it writes, the file is there old or new, complete. Plain POSIX.
#pragma once

#include <string>
#include <string_view>

namespace quillor {

// Replaces the file at path by data in one rename: a temporary file beside it
// is written, synced and renamed over it, and the folder synced. Missing
// folders are made. A link stays a link: the file it leads to, there or not
// yet, is the one written. An existing file keeps its owner, group and mode; one
// that may not be written is left alone. A new file or folder takes the owner and
// group of the folder it is made in, as far as we may give it away (root may).
// Temporary files that earlier replaces
// left behind when they died before their rename are removed.
// false: the file is as it was.
bool ReplaceFile(const std::string& path, std::string_view data);

// What the names of the temporary files beside a file of this name begin with.
std::string TemporaryPrefix(const std::string& fileName);

}  // namespace quillor
