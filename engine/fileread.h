// A read of a file that may never answer. No flag makes a read of a regular
// file give up: O_NONBLOCK does not apply to them, and poll() calls them always
// ready, yet a file on a stalled network mount leaves read() waiting for good.
// So the read is made on a thread of its own, and the caller waits for it in
// slices, being patient in between (the engine handles the window's events
// there); it gives the read up when patience says so, or when the file has not
// answered for NoAnswerLimit. A read given up keeps its thread until the file
// answers, writing only into a buffer of its own; the next read takes a new
// thread. A file on a local disk or in memory is read directly: a thread would
// only cost time there, and leave the window events it never had before. Where
// there are no threads (a WebAssembly build), every read is made directly: its
// files are in memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace quillor {

// Called while a read has not answered yet; false gives it up.
using Patience = std::function<bool()>;

class FileRead {
public:
    static constexpr std::chrono::milliseconds NoAnswerLimit{10'000};
    static constexpr std::chrono::milliseconds Slice{20};

    FileRead() = default;
    ~FileRead();
    FileRead(const FileRead&) = delete;
    FileRead& operator=(const FileRead&) = delete;

    // Whether the reads of the file at fd may wait on a thread of their own: all
    // but those of a file system known to be local.
    void ChooseFor(int fd);
    // pread(): the bytes read (0 at the end, -1 on an error), or nothing when
    // the read was given up.
    std::optional<ssize_t> ReadAt(int fd, char* into, std::size_t size, std::uint64_t offset, const Patience& patience);

private:
    struct Worker;
    std::shared_ptr<Worker> worker_;
    [[maybe_unused]] bool direct_ = true;  // unused where there are no threads
};

}  // namespace quillor
