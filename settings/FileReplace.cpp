#include "FileReplace.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillor {

namespace {

std::string ParentDir(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// What we make in a folder of another user's (root with a HOME or an
// XDG_CONFIG_HOME left as it was, as sudo -E does) is theirs, as if they had
// made it: else they could not write their own settings again. Only root can
// give a file away; anyone else keeps it, and nothing is lost.
void OwnedLikeItsFolder(int fd, uid_t uid, gid_t gid)
{
    if (uid != geteuid() || gid != getegid())
        if (fchown(fd, uid, gid) != 0) fchown(fd, uid_t(-1), gid);
}

// Like "mkdir -p", new folders private to the user as for any config folder.
bool MakeDirs(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = ParentDir(dir);
    if (parent != dir && !MakeDirs(parent)) return false;
    if (mkdir(dir.c_str(), 0700) != 0) return errno == EEXIST;
    // Opened without following a link, so that a link put in its place meanwhile
    // is never given away in its stead.
    struct stat above;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && stat(parent.c_str(), &above) == 0) OwnedLikeItsFolder(fd, above.st_uid, above.st_gid);
    if (fd >= 0) close(fd);
    return true;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

// The file a chain of links ends at, whether it is there or not; empty for a
// chain that goes round.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char to[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), to, sizeof to);
        if (n <= 0 || std::size_t(n) >= sizeof to) return {};
        const std::string next(to, std::size_t(n));
        path = next[0] == '/' ? next : ParentDir(path) + "/" + next;
    }
    return {};
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A replace holds the lock on its temporary file from before the file has a
// name until after the rename, so an unlocked one belongs to a replace that died.
void RemoveDeadTemporaries(const std::string& dir, const std::string& prefix)
{
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    closedir(d);
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, now;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &now) == 0 && SameFile(held, now))
            unlink(path.c_str());
        close(fd);
    }
}

struct Temporary {
    int fd = -1;
    bool anonymous = false;  // no name yet: it gets one just before the rename
    std::string name;
};

// Locked, and as far as the file system allows without a name, so that a
// replace that dies while it writes leaves nothing behind. Open for reading
// too: where it cannot be given a name, its contents are copied to one that has.
Temporary MakeTemporary(const std::string& dir, const std::string& prefix, bool anonymous = true)
{
    Temporary t;
    t.fd = anonymous ? open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666) : -1;
    if (t.fd >= 0) {
        if (flock(t.fd, LOCK_EX) == 0) {
            t.anonymous = true;
            return t;
        }
        close(t.fd);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        t.name = dir + "/" + prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
        t.fd = open(t.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t.fd < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        // Another replace may have taken this one for dead before we locked it.
        struct stat held, now;
        if (flock(t.fd, LOCK_EX) == 0 && fstat(t.fd, &held) == 0 && lstat(t.name.c_str(), &now) == 0 &&
            SameFile(held, now))
            return t;
        close(t.fd);
        errno = EEXIST;
    }
    return {};
}

// A name for an anonymous temporary file, beside the file it is to replace.
// Through /proc: where there is none, the replace takes a named one instead.
bool NameTemporary(int fd, std::string& name, const std::string& dir, const std::string& prefix)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "/" + prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    name.clear();
    return false;
}

bool CopyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = pread(from, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(to, std::string_view(buffer, std::size_t(n)))) return false;
        at += n;
    }
}

// The old file's owner and group, as far as we may give them away (root may,
// anyone may keep a group of their own), and its mode.
bool TakeOver(int fd, uid_t uid, gid_t gid, mode_t mode)
{
    if (uid != geteuid() || gid != getegid()) {
        if (fchown(fd, uid, gid) != 0) fchown(fd, uid_t(-1), gid);
    }
    return fchmod(fd, mode & 07777) == 0;
}

}  // namespace

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

FileReplacement::FileReplacement(const std::string& path, Folders folders)
{
    if (path.empty()) {
        Fail(ENOENT);
        return;
    }
    if (path.back() == '/') {
        Fail(EISDIR);
        return;
    }
    target_ = FollowLinks(path);
    if (target_.empty()) {
        Fail(ELOOP);
        return;
    }
    dir_ = ParentDir(target_);
    struct stat st;
    if (folders == Folders::Make ? !MakeDirs(dir_) : stat(dir_.c_str(), &st) != 0) {
        Fail(errno);
        return;
    }
    if (folders == Folders::MustExist && !S_ISDIR(st.st_mode)) {
        Fail(ENOTDIR);
        return;
    }

    hadFile_ = stat(target_.c_str(), &st) == 0;
    if (hadFile_ && !S_ISREG(st.st_mode)) {
        Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return;
    }
    // A file that may not be written keeps its contents, as the profile
    // functions leave a read-only file alone; the rename would not ask.
    if (hadFile_ && access(target_.c_str(), W_OK) != 0) {
        Fail(errno);
        return;
    }
    if (hadFile_ && (st.st_mode & 0222) == 0) {
        Fail(EACCES);
        return;
    }
    if (hadFile_) old_ = {st.st_uid, st.st_gid, st.st_mode};
    if (!hadFile_) {
        if (stat(dir_.c_str(), &st) != 0) {
            Fail(errno);
            return;
        }
        folder_ = {st.st_uid, st.st_gid, st.st_mode};
    }

    prefix_ = TemporaryPrefix(BaseName(target_));
    RemoveDeadTemporaries(dir_, prefix_);
    Temporary t = MakeTemporary(dir_, prefix_);
    if (t.fd < 0) {
        Fail(errno);
        return;
    }
    fd_ = t.fd;
    anonymous_ = t.anonymous;
    name_ = t.name;
}

FileReplacement::~FileReplacement()
{
    if (!committed_ && !name_.empty()) unlink(name_.c_str());
    if (fd_ >= 0) close(fd_);
}

bool FileReplacement::Fail(int error)
{
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool FileReplacement::Write(std::string_view data)
{
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    return WriteAll(fd_, data) || Fail(errno);
}

bool FileReplacement::Settle(int fd)
{
    if (hadFile_ && !TakeOver(fd, old_.uid, old_.gid, old_.mode)) return false;
    if (!hadFile_) OwnedLikeItsFolder(fd, folder_.uid, folder_.gid);
    return fsync(fd) == 0;
}

bool FileReplacement::Name()
{
    if (!anonymous_) return true;
    if (NameTemporary(fd_, name_, dir_, prefix_)) return true;
    Temporary named = MakeTemporary(dir_, prefix_, false);
    if (named.fd < 0) return false;
    const bool copied = CopyAll(fd_, named.fd) && Settle(named.fd);
    const int error = errno;
    close(fd_);
    fd_ = named.fd;
    anonymous_ = false;
    name_ = named.name;
    errno = error;
    return copied;
}

bool FileReplacement::Commit()
{
    if (fd_ < 0 || error_ != 0 || committed_) return Fail(EBADF);
    if (!Settle(fd_) || !Name() || rename(name_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    close(fd_);  // the data was synced before: no late error can be ours
    fd_ = -1;

    // Make the rename itself survive a crash; the data is already safe either way.
    const int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view data)
{
    FileReplacement file(path);
    return file.Write(data) && file.Commit();
}

}  // namespace quillor
