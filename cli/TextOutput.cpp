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
    : fd_(fd), form_(utf8 ? TextForm::Utf8 : TextForm::Cp1252), terminal_(fd >= 0 && ::isatty(fd) == 1)
{
    buffer_.reserve(BufferSize);
    // What the ticker waits on is made here: a thread that allocates nothing
    // gets no memory arena of its own.
    ticker_ = std::jthread([this, maxDelay](std::stop_token stop) {
        std::unique_lock lock(tickLock_);
        while (!tick_.wait_for(lock, stop, maxDelay, [&stop] { return stop.stop_requested(); }))
            due_.store(true, std::memory_order_relaxed);
    });
}

TextOutput::TextOutput(FileReplacement& file, TextForm form) : fd_(file.Descriptor()), form_(form), file_(&file)
{
    buffer_.reserve(BufferSize);
}

// Not finished: the run failed before the end, and there is nothing left to say.
// A replaced file stays as it was.
TextOutput::~TextOutput()
{
    if (fd_ >= 0 && !file_) ::close(fd_);
}

void TextOutput::Write(std::string_view cp1252)
{
    characters_ += cp1252.size();
    if (form_ == TextForm::Utf8)
        AppendCp1252AsUtf8(buffer_, cp1252);  // the common case, without a second call
    else
        AppendInForm(buffer_, cp1252, form_);
    if (buffer_.size() >= BufferSize || due_.load(std::memory_order_relaxed) ||
        (terminal_ && cp1252.find('\n') != std::string_view::npos))
        Flush();
}

void TextOutput::Turn()
{
    if (!buffer_.empty() && due_.load(std::memory_order_relaxed)) Flush();
}

void TextOutput::Flush()
{
    due_.store(false, std::memory_order_relaxed);
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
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
    buffer_.clear();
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
