#include "fileread.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace quillor {

namespace {

ssize_t ReadDirectly(int fd, char* into, std::size_t size, std::uint64_t offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

struct FileRead::Worker {};

FileRead::~FileRead() = default;

void FileRead::ChooseFor(int) {}

std::optional<ssize_t> FileRead::ReadAt(int fd, char* into, std::size_t size, std::uint64_t offset, const Patience&)
{
    return ReadDirectly(fd, into, size, offset);
}

#else

// Shared by the reader and its thread, so that a thread left waiting on a file
// outlives the reader safely.
struct FileRead::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false, answered = false, quit = false;
    int fd = -1;
    std::uint64_t offset = 0;
    std::vector<char> data;
    ssize_t result = 0;

    static void Run(const std::shared_ptr<Worker>& w)
    {
        std::unique_lock lock(w->mutex);
        for (;;) {
            w->changed.wait(lock, [&] { return w->asked || w->quit; });
            if (w->quit) return;
            w->asked = false;
            const int fd = w->fd;
            const std::uint64_t offset = w->offset;
            lock.unlock();
            const ssize_t n = ReadDirectly(fd, w->data.data(), w->data.size(), offset);
            lock.lock();
            w->result = n;
            w->answered = true;
            w->changed.notify_all();
        }
    }
};

void FileRead::ChooseFor(int fd)
{
#ifdef __linux__
    // Disks of this machine and memory; network and FUSE mounts, and the
    // kernel's own files (/proc), are read on the thread.
    static constexpr unsigned long Local[] = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0xF2F52010,  // f2fs
        0x2FC12FC1,  // zfs
        0x01021994,  // tmpfs, and the memory files of own texts
        0x858458F6,  // ramfs
        0x794C7630,  // overlayfs
        0x73717368,  // squashfs
        0x4D44,      // vfat
        0x2011BAB0,  // exfat
        0x9660,      // iso9660
        0x15013346,  // udf
    };
    struct statfs fs;
    direct_ = ::fstatfs(fd, &fs) == 0 &&
              std::find(std::begin(Local), std::end(Local), static_cast<unsigned long>(fs.f_type)) != std::end(Local);
#else
    (void)fd;
    direct_ = false;
#endif
}

FileRead::~FileRead()
{
    if (!worker_) return;
    std::lock_guard lock(worker_->mutex);
    worker_->quit = true;
    worker_->changed.notify_all();
}

std::optional<ssize_t> FileRead::ReadAt(int fd, char* into, std::size_t size, std::uint64_t offset,
                                        const Patience& patience)
{
    if (direct_) return ReadDirectly(fd, into, size, offset);
    if (!worker_) {
        auto worker = std::make_shared<Worker>();
        try {
            std::thread([worker] { Worker::Run(worker); }).detach();
        } catch (const std::system_error&) {
            return ReadDirectly(fd, into, size, offset);  // no thread to be had: as ever
        }
        worker_ = std::move(worker);
    }
    Worker& w = *worker_;
    std::unique_lock lock(w.mutex);
    w.fd = fd;
    w.offset = offset;
    w.data.resize(size);
    w.answered = false;
    w.asked = true;
    w.changed.notify_all();
    const auto giveUpAt = std::chrono::steady_clock::now() + NoAnswerLimit;
    while (!w.changed.wait_for(lock, Slice, [&] { return w.answered; })) {
        lock.unlock();
        const bool goOn = !patience || patience();
        lock.lock();
        if (w.answered) break;
        if (!goOn || std::chrono::steady_clock::now() >= giveUpAt) {
            // The thread ends once the file answers; the next read takes another.
            w.quit = true;
            lock.unlock();
            worker_.reset();
            return std::nullopt;
        }
    }
    const ssize_t n = w.result;
    if (n > 0) std::copy_n(w.data.data(), static_cast<std::size_t>(n), into);
    return n;
}

#endif

}  // namespace quillor
