// The Windows-1252 code page the engine's text is in, as Unicode. One table for
// the window and the command line alike.
#pragma once

#include <array>

namespace quillor {

// 0x80..0x9F; 0 marks the five codes Windows-1252 leaves undefined, which are
// taken as the C1 control of the same number.
inline constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char16_t Cp1252ToUnicode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80 && b <= 0x9F && Cp1252High[b - 0x80] != 0) return Cp1252High[b - 0x80];
    return b;
}

// The byte for a character, or -1 when Windows-1252 lacks it.
constexpr int UnicodeToCp1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    if (u <= 0x9F) return Cp1252High[u - 0x80] == 0 ? u : -1;
    for (unsigned i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace quillor
