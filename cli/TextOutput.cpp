#include "TextOutput.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "Cp1252Utf8.h"

namespace quillor {

OutputFailed::OutputFailed(int error) : std::runtime_error(std::strerror(error)), Error(error) {}

TextOutput::TextOutput(int fd, bool utf8) : fd_(fd), utf8_(utf8) { buffer_.reserve(BufferSize); }

// Not finished: the run failed before the end, and there is nothing left to say.
TextOutput::~TextOutput()
{
    if (fd_ >= 0) ::close(fd_);
}

void TextOutput::Write(std::string_view cp1252)
{
    characters_ += cp1252.size();
    if (utf8_)
        AppendCp1252AsUtf8(buffer_, cp1252);
    else
        buffer_ += cp1252;
    if (buffer_.size() >= BufferSize) Flush();
}

void TextOutput::Flush()
{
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
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw OutputFailed(errno);
}

}  // namespace quillor
