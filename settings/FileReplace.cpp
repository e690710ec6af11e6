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
void OwnedLikeItsFolder(int fd, const struct stat& folder)
{
    if (folder.st_uid != geteuid() || folder.st_gid != getegid())
        if (fchown(fd, folder.st_uid, folder.st_gid) != 0) fchown(fd, uid_t(-1), folder.st_gid);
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
    if (fd >= 0 && stat(parent.c_str(), &above) == 0) OwnedLikeItsFolder(fd, above);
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
// replace that dies while it writes leaves nothing behind.
Temporary MakeTemporary(const std::string& dir, const std::string& prefix, bool anonymous = true)
{
    Temporary t;
    t.fd = anonymous ? open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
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
    }
    return {};
}

// A name for an anonymous temporary file, beside the file it is to replace.
// Through /proc: where there is none, the replace takes a named one instead.
bool NameTemporary(Temporary& t, const std::string& dir, const std::string& prefix)
{
    const std::string self = "/proc/self/fd/" + std::to_string(t.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        t.name = dir + "/" + prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, t.name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    t.name.clear();
    return false;
}

// The old file's owner and group, as far as we may give them away (root may,
// anyone may keep a group of their own), and its mode.
bool TakeOver(int fd, const struct stat& old)
{
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) fchown(fd, uid_t(-1), old.st_gid);
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

bool ReplaceFile(const std::string& path, std::string_view data)
{
    if (path.empty() || path.back() == '/') return false;
    const std::string target = FollowLinks(path);
    if (target.empty()) return false;
    const std::string dir = ParentDir(target);
    if (!MakeDirs(dir)) return false;

    struct stat old;
    const bool hadFile = stat(target.c_str(), &old) == 0;
    if (hadFile && !S_ISREG(old.st_mode)) return false;
    // A file that may not be written keeps its contents, as the profile
    // functions leave a read-only file alone; the rename would not ask.
    if (hadFile && (access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) return false;

    struct stat folder;
    if (!hadFile && stat(dir.c_str(), &folder) != 0) return false;

    const std::string prefix = TemporaryPrefix(BaseName(target));
    RemoveDeadTemporaries(dir, prefix);
    const auto write = [&](const Temporary& t) {
        if (!WriteAll(t.fd, data)) return false;
        if (hadFile && !TakeOver(t.fd, old)) return false;
        if (!hadFile) OwnedLikeItsFolder(t.fd, folder);
        return fsync(t.fd) == 0;
    };
    Temporary t = MakeTemporary(dir, prefix);
    if (t.fd < 0) return false;
    bool ok = write(t);
    if (ok && t.anonymous && !NameTemporary(t, dir, prefix)) {
        close(t.fd);
        t = MakeTemporary(dir, prefix, false);
        if (t.fd < 0) return false;
        ok = write(t);
    }
    if (ok) ok = rename(t.name.c_str(), target.c_str()) == 0;
    if (!ok && !t.name.empty()) unlink(t.name.c_str());
    close(t.fd);  // the data was synced before: no late error can be ours
    if (!ok) return false;

    // Make the rename itself survive a crash; the data is already safe either way.
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

}  // namespace quillor
