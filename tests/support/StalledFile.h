// A file whose reads never answer, as one on a stalled network mount: a FUSE
// file system of one file, "stalled", served by a thread that answers every
// request but a read. Mounting needs root and /dev/fuse; where either is
// missing, Mounted() says so and the test is skipped. A read the file system
// has taken cannot be called off, not even by killing the reader; so the reads
// held fail when ReleaseReads is called, and when the file system goes.
#pragma once

#include <linux/fuse.h>

#include <atomic>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillor::test {

class StalledFile {
public:
    // Mounted on `folder`, which must be there and empty.
    explicit StalledFile(std::string folder) : folder_(std::move(folder))
    {
        if (::pipe2(stop_.data(), O_CLOEXEC) != 0) return;
        device_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (device_ < 0) return;
        const std::string options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=" +
                                    std::to_string(::getuid()) + ",group_id=" + std::to_string(::getgid());
        if (::mount("quillor-stalled", folder_.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            ::close(device_);
            device_ = -1;
            return;
        }
        mounted_ = true;
        server_ = std::thread([this] { Serve(); });
    }

    ~StalledFile()
    {
        if (mounted_) {
            const char stop = 1;
            (void)!::write(stop_[1], &stop, 1);
            server_.join();  // closes the device: the reads still waiting fail
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        for (int fd : stop_)
            if (fd >= 0) ::close(fd);
    }

    StalledFile(const StalledFile&) = delete;
    StalledFile& operator=(const StalledFile&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Path() const { return folder_ + "/stalled"; }
    // Reads the file system was asked for and never answered.
    int ReadsAsked() const { return reads_; }
    // Times the file was closed (each close of a descriptor flushes it).
    int Closes() const { return closes_; }
    // The reads held so far fail with an I/O error, and so do those to come.
    void ReleaseReads()
    {
        const char release = 2;
        (void)!::write(stop_[1], &release, 1);
    }

private:
    static constexpr std::uint64_t FileNode = 2;

    void Reply(const fuse_in_header& in, int error, const void* body = nullptr, std::size_t size = 0)
    {
        fuse_out_header out{};
        out.len = static_cast<std::uint32_t>(sizeof out + size);
        out.error = -error;
        out.unique = in.unique;
        std::vector<char> message(sizeof out + size);
        std::memcpy(message.data(), &out, sizeof out);
        if (size) std::memcpy(message.data() + sizeof out, body, size);
        (void)!::write(device_, message.data(), message.size());
    }

    static fuse_attr Attributes(std::uint64_t node)
    {
        fuse_attr a{};
        a.ino = node;
        a.nlink = 1;
        a.uid = ::getuid();
        a.gid = ::getgid();
        a.blksize = 4096;
        if (node == FileNode) {
            a.mode = S_IFREG | 0444;
            a.size = 100000;
        } else {
            a.mode = S_IFDIR | 0755;
        }
        return a;
    }

    void Serve()
    {
        std::vector<char> buffer(FUSE_MIN_READ_BUFFER + (1 << 20));
        for (;;) {
            pollfd waits[2] = {{device_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR) break;
            if (waits[1].revents) {
                char what = 0;
                if (::read(stop_[0], &what, 1) != 1 || what != 2) break;
                released_ = true;
                for (const fuse_in_header& read : held_) Reply(read, EIO);
                held_.clear();
                continue;
            }
            if (!(waits[0].revents & POLLIN)) continue;
            const ssize_t n = ::read(device_, buffer.data(), buffer.size());
            if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
                break;
            }
            fuse_in_header in;
            std::memcpy(&in, buffer.data(), sizeof in);
            const char* body = buffer.data() + sizeof in;
            switch (in.opcode) {
            case FUSE_INIT: {
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                out.minor = FUSE_KERNEL_MINOR_VERSION;
                out.max_readahead = 65536;
                out.max_write = 65536;
                Reply(in, 0, &out, sizeof out);
                break;
            }
            case FUSE_LOOKUP: {
                if (std::strcmp(body, "stalled") != 0) {
                    Reply(in, ENOENT);
                    break;
                }
                fuse_entry_out out{};
                out.nodeid = FileNode;
                out.attr = Attributes(FileNode);
                Reply(in, 0, &out, sizeof out);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                out.attr = Attributes(in.nodeid);
                Reply(in, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPEN: {
                fuse_open_out out{};
                out.open_flags = FOPEN_DIRECT_IO;  // every read comes here, none from a cache
                Reply(in, 0, &out, sizeof out);
                break;
            }
            case FUSE_READ:
                ++reads_;
                if (released_)
                    Reply(in, EIO);
                else
                    held_.push_back(in);
                break;
            case FUSE_FLUSH:
                ++closes_;
                Reply(in, 0);
                break;
            case FUSE_RELEASE:
            case FUSE_DESTROY: Reply(in, 0); break;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT: break;  // these take no answer
            default: Reply(in, ENOSYS);
            }
        }
        ::close(device_);
    }

    std::string folder_;
    std::array<int, 2> stop_{-1, -1};
    int device_ = -1;
    bool mounted_ = false;
    std::thread server_;
    std::atomic<int> reads_{0};
    std::atomic<int> closes_{0};
    bool released_ = false;
    std::vector<fuse_in_header> held_;
};

}  // namespace quillor::test
