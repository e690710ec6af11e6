/*
 * Converts text between Windows-1252 bytes and UTF-16: codes outside 0x80..0x9F keep their number,
 * and those inside go through one table, read by index one way and searched the other.
 */
#include "Cp1252.h"

#include <array>

namespace quillor {

namespace {

// 0x80..0x9F; 0 marks the five codes that Windows-1252 leaves undefined, which
// are passed through as the C1 control of the same number.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QChar FromCp1252(char byte)
{
    // Where char is signed, 0x80 and above would be negative and spoil the range test and the
    // index.
    const auto b = static_cast<unsigned char>(byte);
    // 0x80 gives High[0], U+20AC; 0x81 finds 0 and becomes U+0081.
    if (b >= 0x80 && b <= 0x9F && High[b - 0x80] != 0) return QChar(High[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

QString FromCp1252(std::string_view bytes)
{
    QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (char b : bytes) *out++ = FromCp1252(b);
    return s;
}

std::string ToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        // U+201C stands at index 19, which gives 0x80 + 19 = 0x93.
        for (std::size_t i = 0; i < High.size(); ++i)
            if (High[i] != 0 && High[i] == u) mapped = static_cast<char>(0x80 + i);
        // U+0081 goes back to byte 0x81, but U+0080 stays "?", since byte 0x80 belongs to U+20AC.
        if (u >= 0x80 && u <= 0x9F && High[u - 0x80] == 0) mapped = static_cast<char>(u);
        out += mapped;
    }
    return out;
}

}  // namespace quillor
