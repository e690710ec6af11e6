#include "owntexts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "atonce.h"
#include "codepage.h"
#include "degrees.h"
#include "words.h"

namespace quillor {

namespace {

// Eight bytes at a time: a flag in the high bit of each byte.
constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = Ones << 7, Lows = ~Highs;

std::uint64_t Word8(const char* p)
{
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

// Flags the bytes of x that are not printable ASCII: below a blank, DEL, or above.
constexpr std::uint64_t NotPrintable(std::uint64_t x)
{
    const std::uint64_t low = x & Lows;
    return (x | (low + Ones) | ~(low + Ones * 0x60)) & Highs;
}

// Flags the blanks of x.
constexpr std::uint64_t Blanks(std::uint64_t x)
{
    const std::uint64_t t = x ^ (Ones * ' ');
    return ~(((t & Lows) + Lows) | t | Lows);
}

// Where the first byte flagged stands among the eight (one is).
unsigned FirstFlagged(std::uint64_t flags)
{
    if constexpr (std::endian::native == std::endian::little) return static_cast<unsigned>(std::countr_zero(flags)) / 8;
    return static_cast<unsigned>(std::countl_zero(flags)) / 8;
}

// How many bytes are flagged (the flags alone are set).
constexpr unsigned FlagCount(std::uint64_t flags) { return static_cast<unsigned>(((flags >> 7) * Ones) >> 56); }

// Flags the bytes of x that do not stand for themselves in Windows-1252: below
// a blank, DEL, and 0x80 to 0x9F (some of which are characters all the same).
constexpr std::uint64_t NotCp1252Letters(std::uint64_t x)
{
    const std::uint64_t low = x & Lows;
    return (~(low + Ones * 0x60) | ((low + Ones) & ~x)) & Highs;
}

#if defined(__SSE2__)
__m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
unsigned FirstSet(int mask) { return static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(mask))); }
#endif

// How many of the n bytes at p, from the first on, are ASCII.
std::size_t AsciiPrefix(const char* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        if (const int high = _mm_movemask_epi8(Load16(p + i))) return i + FirstSet(high);
#endif
    for (; i + 8 <= n; i += 8)
        if (const std::uint64_t flags = Word8(p + i) & Highs) return i + FirstFlagged(flags);
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

// How many of the n bytes at p, from the first on, stand for themselves:
// printable ASCII, and in Windows-1252 (`cp1252`) the letters above 0x9F too.
std::size_t StandingPrefix(const char* p, std::size_t n, bool cp1252)
{
    const auto others = [cp1252](std::uint64_t x) { return cp1252 ? NotCp1252Letters(x) : NotPrintable(x); };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i del = _mm_set1_epi8(0x7F), blank = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = Load16(p + i);
        // Compared signed, a byte above 0x7F is below a blank; in Windows-1252 only its low seven bits count.
        const __m128i below = _mm_cmplt_epi8(cp1252 ? _mm_and_si128(v, del) : v, blank);
        if (const int flags = _mm_movemask_epi8(_mm_or_si128(below, _mm_cmpeq_epi8(v, del))))
            return i + FirstSet(flags);
    }
#endif
    for (; i + 8 <= n; i += 8)
        if (const std::uint64_t flags = others(Word8(p + i))) return i + FirstFlagged(flags);
    while (i < n && (others(static_cast<unsigned char>(p[i])) & 0x80) == 0) ++i;
    return i;
}

// Words as CountWords has them, line by line: a word begins at a character
// other than a blank after a blank or at the line's start.
class WordCount {
public:
    void Add(const char* p, std::size_t n)
    {
        std::size_t i = 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time: a byte each that begins a word counts down
        // from 0, in as many rounds as a byte can count.
        const __m128i space = _mm_set1_epi8(' '), zero = _mm_setzero_si128();
        __m128i carry = _mm_cvtsi32_si128(before_ ? 0xFF : 0);  // the byte before, blank or not
        while (i + 16 <= n) {
            __m128i count = zero;
            for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
                const __m128i blank = _mm_cmpeq_epi8(Load16(p + i), space);
                const __m128i after = _mm_or_si128(_mm_slli_si128(blank, 1), carry);
                count = _mm_sub_epi8(count, _mm_andnot_si128(blank, after));
                carry = _mm_srli_si128(blank, 15);
            }
            const __m128i sums = _mm_sad_epu8(count, zero);
            words_ += static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        }
        before_ = (_mm_cvtsi128_si32(carry) & 0xFF) != 0 ? 0x80 : 0;
#endif
        // Eight bytes at a time: the flags of the blanks, and of the bytes that begin a word.
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t blank = Blanks(Word8(p + i));
            words_ += FlagCount(~blank & Highs & ((blank << 8) | before_));
            before_ = blank >> 56;
        }
        for (; i < n; ++i) Add(p[i]);
    }
    void Add(char c)
    {
        const bool blank = c == ' ';
        words_ += before_ && !blank;
        before_ = blank ? 0x80 : 0;
    }
    void EndLine()
    {
        most_ = std::max(most_, words_);
        words_ = 0;
        before_ = 0x80;  // the line's start counts as a blank
    }
    std::uint32_t Most() const { return most_; }

private:
    std::uint32_t words_ = 0, most_ = 0;
    std::uint64_t before_ = 0x80;  // the flag of the byte before
};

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

// A UTF-16 code unit at i, of the byte order given.
unsigned Unit16(std::string_view s, std::size_t i, bool bigEndian)
{
    const auto hi = static_cast<unsigned char>(s[bigEndian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(s[bigEndian ? i + 1 : i]);
    return (hi << 8) | lo;
}

// The code point at `i`, moving `i` past it; -1 for a broken one (a surrogate
// without its pair, an odd last byte).
long NextUtf16(std::string_view s, std::size_t& i, bool bigEndian)
{
    if (i + 2 > s.size()) return -1;
    const unsigned u = Unit16(s, i, bigEndian);
    if (u < 0xD800 || u > 0xDFFF) {
        i += 2;
        return u;
    }
    if (u > 0xDBFF || i + 4 > s.size()) return -1;
    const unsigned low = Unit16(s, i + 2, bigEndian);
    if (low < 0xDC00 || low > 0xDFFF) return -1;
    i += 4;
    return 0x10000 + ((static_cast<long>(u) - 0xD800) << 10) + (low - 0xDC00);
}

enum class Encoding { Utf8, Utf16Le, Utf16Be, Cp1252 };

// A file is UTF-8 when it is valid UTF-8, and also when it is not but holds a
// UTF-8 sequence for a character of Windows-1252, such as an umlaut: then a
// byte that breaks it is a fault to be shown, not a sign of Windows-1252. A
// Windows-1252 text rarely holds such a sequence by chance ("Ã" before a
// punctuation mark).
Encoding Detect(std::string_view& raw, bool runs)
{
    constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF", Utf16Le = "\xFF\xFE", Utf16Be = "\xFE\xFF";
    for (const auto& [bom, encoding] : {std::pair{Utf8Bom, Encoding::Utf8}, std::pair{Utf16Le, Encoding::Utf16Le},
                                        std::pair{Utf16Be, Encoding::Utf16Be}})
        if (raw.starts_with(bom)) {
            raw.remove_prefix(bom.size());
            return encoding;
        }
    bool valid = true, german = false;
    for (std::size_t i = 0; i < raw.size();) {
        // ASCII is UTF-8 and tells nothing.
        if (runs) i += AsciiPrefix(raw.data() + i, raw.size() - i);
        if (i == raw.size()) break;
        if (static_cast<unsigned char>(raw[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t at = i;
        const long cp = NextUtf8(raw, i);
        if (cp < 0) {
            valid = false;
            ++i;
        } else if (i - at > 1 && cp <= 0xFFFF && UnicodeToCp1252(static_cast<char16_t>(cp)) >= 0) {
            german = true;
        }
        if (!valid && german) break;
    }
    return valid || german ? Encoding::Utf8 : Encoding::Cp1252;
}

bool IsControl(long cp) { return (cp < 0x20 && cp != '\t' && cp != '\r' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F); }

std::string Position(const std::string& name, int line, int column)
{
    return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

std::string Hex(unsigned long value, const char* format)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string CodePoint(long cp) { return Hex(static_cast<unsigned long>(cp), "U+%04lX"); }

// `runs`: what stands for itself is taken a run at a time.
bool Convert(const std::string& name, std::string_view raw, OwnText& out, std::string& error, OwnTextRefusal* refusal,
             bool runs)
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
    const Encoding encoding = Detect(raw, runs);

    std::string& bytes = out.Bytes;
    bytes.reserve(raw.size() + raw.size() / 16);
    int line = 1;
    int column = 1;
    std::size_t lineStart = 0;   // where the line's piece in hand begins
    WordCount words;
    // A line longer than the readers take is cut into pieces as they cut it.
    const auto endPiece = [&] {
        const auto length = static_cast<std::uint32_t>(bytes.size() - lineStart);
        out.LineLengths.push_back(length);
        out.Measure.LongestLine = std::max(out.Measure.LongestLine, length);
    };
    const auto endLine = [&] {
        endPiece();
        words.EndLine();
        bytes += "\r\n";
        ++line;
        column = 1;
        lineStart = bytes.size();
    };
    const auto refuse = [&](OwnTextRefusal::Kind kind, std::uint32_t value, const std::string& what) {
        why = {kind, line, column, value};
        error = Position(name, line, column) + what;
        return false;
    };
    const bool bytewise = runs && (encoding == Encoding::Utf8 || encoding == Encoding::Cp1252);
    const bool cp1252 = encoding == Encoding::Cp1252;
    for (std::size_t i = 0; i < raw.size();) {
        // A run of what stands for itself is taken at once, and so is a line end.
        if (bytewise) {
            const std::size_t room = OwnTextMaxLine - (bytes.size() - lineStart);
            const std::size_t stop = std::min(raw.size(), i + room);
            const std::size_t end = i + StandingPrefix(raw.data() + i, stop - i, cp1252);
            if (end > i) {
                bytes.append(raw.data() + i, end - i);
                words.Add(raw.data() + i, end - i);
                column += static_cast<int>(end - i);
                i = end;
                continue;
            }
            if (raw[i] == '\n' || raw[i] == '\r') {
                i += raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
                endLine();
                continue;
            }
        }
        const std::size_t at = i;
        long cp = -1;
        switch (encoding) {
        case Encoding::Utf8: cp = NextUtf8(raw, i); break;
        case Encoding::Utf16Le: cp = NextUtf16(raw, i, false); break;
        case Encoding::Utf16Be: cp = NextUtf16(raw, i, true); break;
        case Encoding::Cp1252: cp = static_cast<long>(Cp1252ToUnicode(raw[i++])); break;
        }
        if (cp < 0) {
            if (encoding == Encoding::Utf8) {
                const auto byte = static_cast<unsigned char>(raw[at]);
                return refuse(OwnTextRefusal::Kind::NotUtf8, byte,
                              "byte " + Hex(byte, "0x%02lX") +
                                  " is not UTF-8, though the text is UTF-8 elsewhere; correct it in the text");
            }
            return refuse(OwnTextRefusal::Kind::NotUtf16, 0, "a broken UTF-16 character; correct it in the text");
        }
        if (cp == '\r' || cp == '\n') {
            if (cp == '\r') {
                std::size_t next = i;
                const long after = i >= raw.size()                ? -1
                                   : encoding == Encoding::Utf16Le ? NextUtf16(raw, next, false)
                                   : encoding == Encoding::Utf16Be ? NextUtf16(raw, next, true)
                                                                   : static_cast<unsigned char>(raw[next++]);
                if (after == '\n') i = next;
            }
            endLine();
            continue;
        }
        if (cp == '\t') cp = ' ';
        if (cp == 26)
            return refuse(OwnTextRefusal::Kind::Character, 26,
                          "character U+001A (it would end the text there); change it in the text");
        if (IsControl(cp))
            return refuse(OwnTextRefusal::Kind::Control, static_cast<std::uint32_t>(cp),
                          "control character " + CodePoint(cp) + ", which no text holds (is it a text file?)");
        const int b = cp > 0xFFFF ? -1 : UnicodeToCp1252(static_cast<char16_t>(cp));
        if (b < 0)
            return refuse(OwnTextRefusal::Kind::Character, static_cast<std::uint32_t>(cp),
                          "character " + CodePoint(cp) + " does not exist in Windows-1252; change it in the text");
        if (bytes.size() - lineStart == OwnTextMaxLine) {
            endPiece();
            lineStart = bytes.size();
        }
        bytes += static_cast<char>(b);
        words.Add(static_cast<char>(b));
        ++column;
    }
    if (bytes.size() > lineStart) endLine();  // a last line without its line end
    // Every character but a blank begins a word or is in one.
    out.Measure.MostWords = words.Most();
    out.Measure.Blank = out.Measure.MostWords == 0;
    return true;
}

}  // namespace

bool ConvertOwnText(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                    OwnTextRefusal* refusal)
{
    return Convert(name, raw, out, error, refusal, true);
}

bool ConvertOwnTextByCharacter(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                               OwnTextRefusal* refusal)
{
    return Convert(name, raw, out, error, refusal, false);
}

bool OwnTextIsBlank(const OwnText& text)
{
    return text.Bytes.find_first_not_of(" \r\n") == std::string::npos;
}

OwnTextMeasure MeasureOwnText(const OwnText& text)
{
    OwnTextMeasure measure;
    for (std::uint32_t length : text.LineLengths) measure.LongestLine = std::max(measure.LongestLine, length);
    WordCount words;
    const std::string& bytes = text.Bytes;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\r', i), bytes.size());
        words.Add(bytes.data() + i, end - i);
        words.EndLine();
        i = end + 2;  // past CR LF
    }
    measure.MostWords = words.Most();
    measure.Blank = OwnTextIsBlank(text);
    return measure;
}

OwnTextShortfall OwnTextTooSmall(const OwnTextMeasure& text, int degree)
{
    if (!ReadsTexts(degree)) return {};
    if (text.Blank) return {OwnTextShortfall::Kind::NoText, 0};
    if (const int words = WordDegreeOf(degree)) {
        if (words >= 2 && text.MostWords <= static_cast<std::uint32_t>(words))
            return {OwnTextShortfall::Kind::TooFewWords, 0, text.MostWords, static_cast<std::uint32_t>(words)};
        return {};
    }
    if (degree >= 0 && text.LongestLine <= static_cast<std::uint32_t>(degree))
        return {OwnTextShortfall::Kind::LinesTooShort, text.LongestLine, 0, static_cast<std::uint32_t>(degree)};
    return {};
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
    // Read at once into a buffer of the file's size; one byte more than a text
    // may hold is enough to refuse it, and a file that grows meanwhile is read on.
    std::size_t capacity = static_cast<std::size_t>(std::min<off_t>(st.st_size, OwnTextMaxBytes)) + 1;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            if (size > OwnTextMaxBytes) break;  // the conversion says why
            const std::size_t larger = std::min(capacity * 2, OwnTextMaxBytes + 1);
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), buffer.get(), size);
            buffer = std::move(grown);
            capacity = larger;
        }
        const ssize_t n = ::read(fd, buffer.get() + size, capacity - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const std::string_view raw(buffer.get(), size);
    return ConvertOwnText(path, raw, out, error, refusal);
}

OwnTextLoads LoadOwnTexts(const std::vector<std::string>& paths)
{
    OwnTextLoads loads;
    loads.Texts.resize(paths.size());
    loads.Failed = paths.size();
    std::atomic<std::size_t> failed{paths.size()};
    std::mutex said;  // the first failure's reasons
    // Reading and converting is the work of a core for each text.
    constexpr std::size_t MostAtOnce = 4;
    ForEachAtOnce(paths.size(), MostAtOnce, [&](std::size_t i) {
        if (i > failed.load()) return;
        std::string error;
        OwnTextRefusal refusal;
        if (LoadOwnText(paths[i], loads.Texts[i], error, &refusal)) return;
        const std::lock_guard lock(said);
        if (i >= loads.Failed) return;
        loads.Failed = i;
        failed.store(i);
        loads.Error = std::move(error);
        loads.Refusal = refusal;
    });
    return loads;
}

}  // namespace quillor
