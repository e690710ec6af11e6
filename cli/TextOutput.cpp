#include "TextOutput.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <unistd.h>

#include "settings/FileReplace.h"

namespace quillor {

OutputFailed::OutputFailed(int error) : std::runtime_error(std::strerror(error)), Error(error) {}

TextOutput::TextOutput(int fd, bool utf8, std::chrono::milliseconds maxDelay)
    : fd_(fd), codes_(&CodesOf(utf8 ? TextForm::Utf8 : TextForm::Cp1252)),
      lineEnd_(fd >= 0 && ::isatty(fd) == 1 ? '\n' : -1)
{
    // What the ticker waits on is made here: a thread that allocates nothing
    // gets no memory arena of its own.
    ticker_ = std::jthread([this, maxDelay](std::stop_token stop) {
        std::unique_lock lock(tickLock_);
        while (!tick_.wait_for(lock, stop, maxDelay, [&stop] { return stop.stop_requested(); }))
            due_.store(true, std::memory_order_relaxed);
    });
}

TextOutput::TextOutput(FileReplacement& file, TextForm form)
    : fd_(file.Descriptor()), file_(&file), codes_(&CodesOf(form))
{
}

// Not finished: the run failed before the end, and there is nothing left to say.
// A replaced file stays as it was.
TextOutput::~TextOutput()
{
    if (fd_ >= 0 && !file_) ::close(fd_);
}

void TextOutput::WriteMany(std::string_view cp1252)
{
    characters_ += cp1252.size();
    // What waited before this write goes out with it, even when a full buffer went before.
    const bool due = due_.load(std::memory_order_relaxed);
    const ByteCodes& codes = *codes_;
    for (const char c : cp1252) {
        const ByteCode& code = codes[static_cast<unsigned char>(c)];
        std::memcpy(end_, &code, sizeof code);
        end_ += code.length;
        if (end_ >= full_) Flush();
    }
    if (due || due_.load(std::memory_order_relaxed) ||
        (lineEnd_ >= 0 && cp1252.find(static_cast<char>(lineEnd_)) != std::string_view::npos))
        Flush();
}

void TextOutput::Flush()
{
    due_.store(false, std::memory_order_relaxed);
    const char* const begin = buffer_.get();
    const auto size = static_cast<std::size_t>(end_ - begin);
    // Gone, whether written or not: a failed output takes nothing more, and the
    // buffer must never run past its end.
    end_ = buffer_.get();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, begin + done, size - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        // Standard output left non-blocking by whoever opened it: wait until it takes more.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
        }
        throw OutputFailed(errno);
    }
}

void TextOutput::Finish()
{
    if (ticker_.joinable()) {
        ticker_.request_stop();
        ticker_.join();
    }
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (file_) {
        if (!file_->Commit()) throw OutputFailed(file_->Error());
        return;
    }
    if (::close(fd) != 0 && errno != EINTR) throw OutputFailed(errno);
}

}  // namespace quillor
