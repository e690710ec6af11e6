// Replacing a file as a whole, so that whatever happens to the program while
// it writes, the file is there old or new, complete. Plain POSIX.
#pragma once

#include <string>
#include <string_view>

namespace quillor {

// A file replaced by what is written to a temporary file beside it, which is
// synced and renamed over it only when all is written, and the folder synced. A
// link stays a link: the file it leads to, there or not yet, is the one written.
// An existing file keeps its owner, group and mode; one that may not be written
// is left alone. A new file or folder takes the owner and group of the folder it
// is made in, as far as we may give it away (root may). Temporary files that
// earlier replaces left behind when they died before their rename are removed.
// Until Commit has succeeded the file is as it was; a replacement given up (or
// destroyed uncommitted) leaves nothing behind.
class FileReplacement {
public:
    enum class Folders { Make, MustExist };
    explicit FileReplacement(const std::string& path, Folders folders = Folders::Make);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new contents go; -1 when the replace could not begin.
    int Descriptor() const { return fd_; }
    bool Write(std::string_view data);
    bool Commit();
    // The errno value of the step that failed, 0 while none has. A path that
    // names a folder gives EISDIR, anything else but a regular file EINVAL, a
    // chain of links that goes round ELOOP.
    int Error() const { return error_; }

private:
    bool Fail(int error);
    bool Settle(int fd);  // owner, group and mode, and synced
    bool Name();          // a name for an anonymous temporary file, or a named copy of it

    std::string target_;  // the file at the end of the links
    std::string dir_;
    std::string prefix_;
    std::string name_;  // the temporary file's, once it has one
    int fd_ = -1;
    bool anonymous_ = false;
    bool hadFile_ = false;
    bool committed_ = false;
    int error_ = 0;
    struct Owner {
        unsigned uid = 0, gid = 0, mode = 0;
    } old_, folder_;
};

// The whole of data as the file at path (folders that are missing are made).
// false: the file is as it was.
bool ReplaceFile(const std::string& path, std::string_view data);

// What the names of the temporary files beside a file of this name begin with.
std::string TemporaryPrefix(const std::string& fileName);

}  // namespace quillor
