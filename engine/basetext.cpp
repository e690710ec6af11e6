#include "basetext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillor {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char CtrlZ = 26;

// CRC-16 table (polynomial 0x1021) of which only the low byte of each entry is
// kept: the stored checksums of the texts were made with exactly this table.
constexpr std::array<std::uint8_t, 256> MakeTable()
{
    std::array<std::uint8_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned r = b << 8;
        for (int k = 0; k < 8; ++k) r = (r & 0x8000) ? ((r << 1) ^ 0x1021) & 0xFFFF : (r << 1) & 0xFFFF;
        t[b] = static_cast<std::uint8_t>(r & 0xFF);
    }
    return t;
}

constexpr auto Table = MakeTable();

// With only its low byte kept, a step moves the low byte of the sum up and puts
// the table entry below it, so the bytes at even and at odd places make two
// chains that never meet, and the table is linear (an entry of a ^ b is the
// entries of a and b xored). Four steps of a chain are so one lookup of the
// sum's byte in the table applied four times, xored with lookups of the bytes
// alone: eight bytes cost two dependent lookups instead of eight.
using Table8 = std::array<std::uint8_t, 256>;

constexpr Table8 Twice(const Table8& t)
{
    Table8 r{};
    for (unsigned b = 0; b < 256; ++b) r[b] = Table[t[b]];
    return r;
}

constexpr Table8 Table2 = Twice(Table);
constexpr Table8 Table3 = Twice(Table2);
constexpr Table8 Table4 = Twice(Table3);

}  // namespace

std::uint16_t ChecksumUpdate(std::uint16_t c, const char* data, std::size_t size)
{
    const auto* x = reinterpret_cast<const unsigned char*>(data);
    unsigned high = c >> 8;
    unsigned low = c & 0xFF;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        high = Table4[x[i] ^ high] ^ Table3[x[i + 2]] ^ Table2[x[i + 4]] ^ Table[x[i + 6]];
        low = Table4[x[i + 1] ^ low] ^ Table3[x[i + 3]] ^ Table2[x[i + 5]] ^ Table[x[i + 7]];
    }
    unsigned v = (high << 8) | low;
    for (; i < size; ++i) v = ((v << 8) & 0xFFFF) ^ Table[(x[i] ^ (v >> 8)) & 0xFF];
    return static_cast<std::uint16_t>(v);
}

std::uint64_t LongestShippedText(TextNumber text)
{
    return static_cast<std::uint64_t>(BaseTextOf(text).LineCount) * (BaseTextReader::MaxLineLength + 2);
}

std::uint16_t TextChecksum(BaseTextReader& reader, LineSink* sink)
{
    reader.Rewind();
    std::uint16_t c = 0xFFFF;
    std::string line;
    // A read at the end adds nothing to the sum, so an empty text is read no further.
    while (!reader.AtEnd()) {
        reader.ReadLine(line);
        c = ChecksumUpdate(c, line.data(), line.size());
        if (sink) sink->Line(line);
    }
    return c;
}

BaseTextReader::BaseTextReader(std::size_t bufferSize, std::size_t maxLineLength)
    : bufferSize_(bufferSize > 0 ? bufferSize : 1), maxLineLength_(maxLineLength > 0 ? maxLineLength : 1)
{
}

namespace {

bool IsRegularFile(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool BaseTextReader::Open(const std::string& path)
{
    Close();
    // Looked at before the open, so that no device is ever opened; looked at again
    // after it, since the name may have changed hands in between. O_NONBLOCK keeps
    // a FIFO that slipped in from blocking the open.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    if (!Adopt(fd)) {
        ::close(fd);
        return false;
    }
    limit_ = UINT64_MAX;
    return true;
}

bool BaseTextReader::OpenDescriptor(int fd)
{
    Close();
    if (fd < 0) return false;
    // A descriptor of our own: closing it leaves the caller's open, and the lock,
    // held by the open file they share, with them.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    if (!Adopt(own)) {
        ::close(own);
        return false;
    }
    limit_ = UINT64_MAX;
    return true;
}

bool BaseTextReader::OpenSameFile(const BaseTextReader& other)
{
    if (other.identity_ == 0) {
        if (!OpenDescriptor(other.fd_)) return false;
        patience_ = other.patience_;
        return true;
    }
    if (other.held_.rawCount > 0)
        OpenLines(other.held_, other.identity_);
    else
        OpenMemory(other.memory_, other.identity_);
    return true;
}

void BaseTextReader::OpenLines(const HeldLines& lines, std::uint64_t identity)
{
    OpenMemory({}, identity);
    held_ = lines;
    Rewind();
}

void BaseTextReader::OpenMemory(std::string_view bytes, std::uint64_t identity)
{
    Close();
    memory_ = bytes;
    identity_ = identity;
    limit_ = UINT64_MAX;
    bytesRead_ = 0;
    tooLong_ = false;
    gaveUp_ = false;
    Rewind();
}

// O_NONBLOCK stays: a regular file reads as ever, and a file of the kernel's
// that would wait for data (as /proc/kmsg does) answers at once instead.
bool BaseTextReader::Adopt(int fd)
{
    if (!IsRegularFile(fd) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) return false;
    read_.ChooseFor(fd);
    fd_ = fd;
    buffer_.resize(bufferSize_);
    data_ = buffer_.data();
    pos_ = len_ = 0;
    exhausted_ = false;
    lineNumber_ = 0;
    offset_ = 0;
    tooLong_ = false;
    bytesRead_ = 0;
    gaveUp_ = false;
    return true;
}

bool BaseTextReader::Stamp(FileStamp& stamp) const
{
    if (identity_ != 0) {
        stamp = {0, identity_, static_cast<long long>(memory_.size() + held_.rawCount), 0, 0};
        return true;
    }
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    stamp = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
             static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
             static_cast<long long>(st.st_mtim.tv_nsec)};
    return true;
}

void BaseTextReader::Close()
{
    if (fd_ >= 0) ::close(fd_);  // releases the lock with it
    fd_ = -1;
    identity_ = 0;
    memory_ = {};
    held_ = {};
    pos_ = len_ = 0;
    exhausted_ = true;
}

void BaseTextReader::Rewind()
{
    if (identity_ != 0) {
        // All of it at once, as one block that is the last; Ctrl-Z ends it here too.
        data_ = memory_.data();
        const void* z = memory_.empty() ? nullptr : std::memchr(data_, CtrlZ, memory_.size());
        len_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - data_) : memory_.size();
        pos_ = 0;
        exhausted_ = true;
        lineNumber_ = 0;
        bytesRead_ += len_;
        nextHeld_ = 0;
        return;
    }
    if (fd_ < 0) return;
    offset_ = 0;
    pos_ = len_ = 0;
    exhausted_ = false;
    tooLong_ = false;
    gaveUp_ = false;
    lineNumber_ = 0;
}

bool BaseTextReader::Fill()
{
    if (pos_ < len_) return true;
    if (exhausted_) return false;
    pos_ = len_ = 0;
    if (offset_ >= limit_) {
        // One byte beyond the limit tells a longer file from one that ends there.
        char beyond;
        const std::optional<ssize_t> n = read_.ReadAt(fd_, &beyond, 1, offset_, patience_);
        tooLong_ = n == 1 && beyond != CtrlZ;
        gaveUp_ = !n;
        exhausted_ = true;
        return false;
    }
    {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), limit_ - offset_));
        const std::optional<ssize_t> got = read_.ReadAt(fd_, buffer_.data(), want, offset_, patience_);
        const ssize_t n = got.value_or(-1);
        gaveUp_ = !got;
        if (n > 0) {
            len_ = static_cast<std::size_t>(n);
            offset_ += len_;
            bytesRead_ += len_;
            // Ctrl-Z ends the data: the block is cut there and nothing more is read.
            if (const void* z = std::memchr(buffer_.data(), CtrlZ, len_)) {
                len_ = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.data());
                exhausted_ = true;
                return len_ > 0;
            }
            return true;
        }
        // A failed read after a good open is treated as the end of the data.
        exhausted_ = true;
        return false;
    }
}

bool BaseTextReader::AtEnd() { return held_.rawCount > 0 ? lineNumber_ >= held_.rawCount : !Fill(); }

void BaseTextReader::ReadLine(std::string& line)
{
    line.clear();
    if (held_.rawCount > 0) {
        if (lineNumber_ >= held_.rawCount) return;
        if (nextHeld_ < held_.lines && held_.raw[nextHeld_] == lineNumber_) {
            line.assign(held_.stream + held_.start[nextHeld_], held_.length[nextHeld_]);
            ++nextHeld_;
        }
        ++lineNumber_;
        bytesRead_ += line.size() + 2;
        return;
    }
    if (identity_ != 0) {
        line.assign(ReadLineView());
        return;
    }
    if (!Fill()) return;  // the end: no line
    ++lineNumber_;
    do {
        const char* begin = data_ + pos_;
        const std::size_t left = len_ - pos_;
        const std::size_t room = maxLineLength_ - line.size();
        // One byte more than there is room for: a CR right behind a full line still ends it.
        const auto* cr = static_cast<const char*>(std::memchr(begin, CR, std::min(left, room + 1)));
        if (cr) {
            line.append(begin, cr);
            pos_ += static_cast<std::size_t>(cr - begin) + 1;
            if (Fill() && data_[pos_] == LF) ++pos_;
            return;
        }
        if (room == 0) return;  // the rest of the line is the next piece
        const std::size_t take = std::min(left, room);
        line.append(begin, take);
        pos_ += take;
    } while (Fill());
}

// Bytes in memory are one block, the last: a line never spans two.
std::string_view BaseTextReader::ReadLineView()
{
    if (identity_ == 0 || held_.rawCount > 0) {
        ReadLine(line_);
        return line_;
    }
    if (pos_ >= len_) return {};  // the end: no line
    ++lineNumber_;
    const char* begin = data_ + pos_;
    const std::size_t left = len_ - pos_;
    // One byte more than there is room for: a CR right behind a full line still ends it.
    if (const auto* cr = static_cast<const char*>(std::memchr(begin, CR, std::min(left, maxLineLength_ + 1)))) {
        pos_ += static_cast<std::size_t>(cr - begin) + 1;
        if (pos_ < len_ && data_[pos_] == LF) ++pos_;
        return {begin, static_cast<std::size_t>(cr - begin)};
    }
    const std::size_t take = std::min(left, maxLineLength_);  // the rest of the line is the next piece
    pos_ += take;
    return {begin, take};
}

std::string BaseTextReader::ReadLine()
{
    std::string line;
    ReadLine(line);
    return line;
}

}  // namespace quillor

namespace quillor {

// Made by tools/make_basetexts.py from the texts in data/; a test keeps them in step.
const std::array<BaseTextInfo, 4> BaseTexts = {{
    {"Btxt1.bxt", 2173, 0xA5BE},
    {"Btxt2.bxt", 2521, 0x5036},
    {"Btxt3.bxt", 2804, 0xC284},
    {"Btxt4.bxt", 2366, 0x60C4},
}};

}  // namespace quillor
