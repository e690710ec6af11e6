// Base texts of one's own making that pass the verification against the
// built-in table: a line of five capitals in front fixes the checksum. Plain
// C++, for the engine tests and the benchmarks alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "basetext.h"

namespace quillor::test {

// The checksum's table, read through the checksum itself: from state 0 one byte
// gives its table entry. The table is a permutation, which the helpers below use.
inline std::array<int, 256> ChecksumTableInverse()
{
    std::array<int, 256> inverse;
    inverse.fill(-1);
    for (int x = 0; x < 256; ++x) {
        const char b = static_cast<char>(x);
        inverse[ChecksumUpdate(0, &b, 1) & 0xFF] = x;
    }
    return inverse;
}

// The state before `bytes` that leads to `after`. One step makes the new high
// byte the old low byte and the new low byte T[x XOR old high byte].
inline std::uint16_t ChecksumBefore(std::uint16_t after, const std::string& bytes)
{
    const auto inverse = ChecksumTableInverse();
    unsigned c = after;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        const unsigned x = static_cast<unsigned char>(*it);
        const unsigned hi = (static_cast<unsigned>(inverse[c & 0xFF]) ^ x) & 0xFF;
        c = (hi << 8) | (c >> 8);
    }
    return static_cast<std::uint16_t>(c);
}

// Five capitals whose checksum turns `before` into `target`. After three free
// letters the last two fix the high and the low byte each on its own.
inline std::string ChecksumFixLine(std::uint16_t before, std::uint16_t target)
{
    const auto inverse = ChecksumTableInverse();
    for (int e : inverse)
        if (e < 0) return {};
    const auto capital = [](int x) { return x >= 'A' && x <= 'Z'; };
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            for (char c = 'A'; c <= 'Z'; ++c) {
                const std::string prefix{a, b, c};
                const std::uint16_t s = ChecksumUpdate(before, prefix.data(), prefix.size());
                const int hi = inverse[target >> 8] ^ (s >> 8);
                const int lo = inverse[target & 0xFF] ^ (s & 0xFF);
                if (capital(hi) && capital(lo)) return prefix + static_cast<char>(hi) + static_cast<char>(lo);
            }
    return {};
}

// The lines of text i (1 to 4) behind the line of five capitals that makes their
// checksum the built-in one; empty when there is none. The line comes first, so
// every character of it has another behind it, as a searched character must.
inline std::vector<std::string> VerifiedLines(int i, const std::vector<std::string>& lines)
{
    std::string joined;
    for (const auto& line : lines) joined += line;
    const std::string fix = ChecksumFixLine(0xFFFF, ChecksumBefore(BaseTexts[i - 1].Checksum, joined));
    if (fix.size() != 5) return {};
    std::vector<std::string> all{fix};
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

}  // namespace quillor::test
