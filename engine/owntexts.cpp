#include "owntexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codepage.h"
#include "degrees.h"

namespace quillor {

namespace {

// The code point at `i`, moving `i` past it; -1 for a malformed sequence.
long NextUtf8(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned b = byte(i);
    if (b < 0x80) return static_cast<long>(s[i++] & 0x7F);
    std::size_t length;
    long cp;
    long least;
    if ((b & 0xE0) == 0xC0) length = 2, cp = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0) length = 3, cp = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0) length = 4, cp = b & 0x07, least = 0x10000;
    else return -1;
    if (i + length > s.size()) return -1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += length;
    return cp;
}

bool IsUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        if (NextUtf8(s, i) < 0) return false;
    return true;
}

std::string Position(const std::string& name, int line, int column)
{
    return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

std::string CodePoint(long cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04lX", static_cast<unsigned long>(cp));
    return buffer;
}

}  // namespace

bool ConvertOwnText(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                    OwnTextRefusal* refusal)
{
    OwnTextRefusal ignored;
    OwnTextRefusal& why = refusal ? *refusal : ignored;
    why = {};
    out = OwnText{};
    out.Name = name;
    if (raw.size() > OwnTextMaxBytes) {
        why.What = OwnTextRefusal::Kind::TooLarge;
        error = name + ": larger than " + std::to_string(OwnTextMaxBytes >> 20) + " MiB, not taken as a text";
        return false;
    }
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    const bool utf8 = IsUtf8(raw.substr(raw.starts_with(Bom) ? Bom.size() : 0));
    if (utf8 && raw.starts_with(Bom)) raw.remove_prefix(Bom.size());

    std::string& bytes = out.Bytes;
    bytes.reserve(raw.size() + raw.size() / 16);
    int line = 1;
    int column = 1;
    std::size_t lineStart = 0;
    const auto endLine = [&] {
        out.LineLengths.push_back(static_cast<std::uint32_t>(bytes.size() - lineStart));
        bytes += "\r\n";
        ++line;
        column = 1;
        lineStart = bytes.size();
    };
    for (std::size_t i = 0; i < raw.size();) {
        long cp = utf8 ? NextUtf8(raw, i) : static_cast<long>(Cp1252ToUnicode(raw[i++]));
        if (cp == '\r' || cp == '\n') {
            if (cp == '\r' && i < raw.size() && raw[i] == '\n') ++i;
            endLine();
            continue;
        }
        if (cp == '\t') cp = ' ';
        const int b = cp == 26 || cp > 0xFFFF ? -1 : UnicodeToCp1252(static_cast<char16_t>(cp));
        if (b < 0) {
            why = {OwnTextRefusal::Kind::Character, line, column, static_cast<std::uint32_t>(cp)};
            error = Position(name, line, column) + "character " + CodePoint(cp) +
                    (cp == 26 ? " (it would end the text there)" : " does not exist in Windows-1252") +
                    "; change it in the text";
            return false;
        }
        bytes += static_cast<char>(b);
        if (bytes.size() - lineStart > OwnTextMaxLine) {
            why = {OwnTextRefusal::Kind::LongLine, line, column, 0};
            error = Position(name, line, column) + "line longer than " + std::to_string(OwnTextMaxLine) +
                    " characters, not taken as a text";
            return false;
        }
        ++column;
    }
    if (bytes.size() > lineStart) endLine();  // a last line without its line end
    return true;
}

OwnTextShortfall OwnTextTooSmall(std::uint32_t longestLine, int degree)
{
    if (!ReadsTexts(degree)) return {};
    if (longestLine == 0) return {OwnTextShortfall::Kind::NoText, 0};
    if (degree >= 0 && longestLine <= static_cast<std::uint32_t>(degree))
        return {OwnTextShortfall::Kind::LinesTooShort, longestLine};
    return {};
}

std::uint32_t LongestLine(const OwnText& text)
{
    std::uint32_t longest = 0;
    for (std::uint32_t length : text.LineLengths) longest = std::max(longest, length);
    return longest;
}

int OwnTextSkipRange(const std::vector<std::uint32_t>& lineLengths, int order)
{
    int last = 0;
    for (std::size_t i = 0; i < lineLengths.size(); ++i)
        if (static_cast<long long>(lineLengths[i]) > order) last = static_cast<int>(i);
    return last;
}

bool LoadOwnText(const std::string& path, OwnText& out, std::string& error, OwnTextRefusal* refusal)
{
    if (refusal) *refusal = {};
    // Without blocking, so that a FIFO in a file's place cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return false;
    }
    std::string raw;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        raw.append(block, static_cast<std::size_t>(n));
        if (raw.size() > OwnTextMaxBytes) break;  // the conversion says why
    }
    ::close(fd);
    return ConvertOwnText(path, raw, out, error, refusal);
}

}  // namespace quillor
