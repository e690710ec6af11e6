// The built-in German alphabet with its letter frequencies, and the case rules
// of the Windows-1252 text the engine works in.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillor {

// Ordered by falling frequency; the first symbol is the space. Windows-1252.
inline constexpr std::string_view Letters = " ENRISTDHAULCGMOBZWFKV\xDCP\xC4\xD6JYQX";

inline constexpr std::array<double, 30> LetterFreq = {
    0.15149,  0.147004, 0.088351, 0.068577, 0.06377,  0.053881, 0.04731,  0.043854,
    0.043554, 0.043309, 0.031877, 0.029312, 0.026733, 0.026672, 0.021336, 0.017717,
    0.015972, 0.014225, 0.014201, 0.013598, 0.009558, 0.00735,  0.005799, 0.004992,
    0.004907, 0.002547, 0.001645, 0.000173, 0.000142, 0.000129,
};

// What the table's frequencies add up to; the walk is measured against it, not 1.
inline constexpr double LetterFreqTotal = 0.999985;

// Degree 0 draws from the first 29 symbols alike.
inline constexpr std::uint32_t UniformLetters = 29;

// The chance of Letters[i] in the walk of degree 1: the width of the stretch of
// [0, 1) that ends the walk there. The first symbol walked takes what the table
// leaves over (for the second character of a text that is E, the space being
// skipped), and the last what lies below it.
constexpr double LetterChanceOf(std::size_t i, bool secondCharacter)
{
    const std::size_t first = secondCharacter ? 1 : 0;
    if (i < first || i >= LetterFreq.size()) return 0.0;
    double before = 0.0;  // the walk's sum when it comes to i
    for (std::size_t k = 0; k < i; ++k) before += LetterFreq[k];
    const double high = i == first ? 1.0 : LetterFreqTotal - before;
    const double low = i + 1 == LetterFreq.size() ? 0.0 : LetterFreqTotal - before - LetterFreq[i];
    return high - low;
}

// The same, looked up: the walk's chances, worked out once.
inline constexpr auto LetterChances = [] {
    std::array<std::array<float, LetterFreq.size()>, 2> chances{};
    for (std::size_t second = 0; second < 2; ++second)
        for (std::size_t i = 0; i < LetterFreq.size(); ++i)
            chances[second][i] = static_cast<float>(LetterChanceOf(i, second != 0));
    return chances;
}();

// The chance of a symbol of the table as drawn (upper case), looked up.
inline float LetterChance(char letter, bool secondCharacter)
{
    static constexpr auto Index = [] {
        std::array<std::uint8_t, 256> index{};
        index.fill(0xFF);
        for (std::size_t i = 0; i < Letters.size(); ++i) index[static_cast<unsigned char>(Letters[i])] = static_cast<std::uint8_t>(i);
        return index;
    }();
    const std::uint8_t i = Index[static_cast<unsigned char>(letter)];
    return i < LetterFreq.size() ? LetterChances[secondCharacter ? 1 : 0][i] : 0.0f;
}

// The lower case of a Windows-1252 letter (umlauts included); other bytes unchanged.
constexpr char LowerCp1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 16);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

// Only a to z: the context search and the opening fold nothing else.
constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// UpperAscii of eight bytes at once, in whatever order they stand.
constexpr std::uint64_t UpperAsciiWord(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low = w & (0x7F * ones);  // adding to it carries into no other byte
    const std::uint64_t fromA = low + (0x80 - 'a') * ones;  // high bit: at least 'a'
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * ones;  // high bit: beyond 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~w & (0x80 * ones);
    return w - (lower >> 2);
}

// A byte as the context search compares it.
constexpr char AsCompared(char c, bool caseSensitive) { return caseSensitive ? c : UpperAscii(c); }

// Whether the n bytes at a and at b are the same as the context search
// compares them: a to z folded when case is ignored.
inline bool SameAsCompared(const char* a, const char* b, std::size_t n, bool caseSensitive)
{
    if (caseSensitive) return std::memcmp(a, b, n) == 0;
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (UpperAsciiWord(x) != UpperAsciiWord(y)) return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (UpperAscii(*a) != UpperAscii(*b)) return false;
    return true;
}

// a.compare(b) as the context search compares them: below, equal or above 0.
inline int CompareAsCompared(std::string_view a, std::string_view b, bool caseSensitive)
{
    if (caseSensitive) return a.compare(b);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(UpperAscii(a[i])), y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace quillor
