/*
 * Measures how uncertain the next character is after contexts of growing length. One pass over the
 * texts counts distinct bytes for the first row. Each later row walks an index table whose equal
 * contexts stand side by side, so one tally array, zeroed between runs, serves them all.
 */
#include "entropy.h"

#include <array>
#include <cmath>
#include <cstring>

#include "letters.h"

namespace quillor {

namespace {

// Zero gives 0, the limit of x log x; computed directly it would be 0 times minus infinity, a NaN.
double XLog2X(std::uint64_t x) { return x ? static_cast<double>(x) * std::log2(static_cast<double>(x)) : 0.0; }

}  // namespace

std::vector<EntropyRow> MeasureEntropy(Book& book, bool caseSensitive)
{
    const std::string& raw = book.Stream();
    std::array<bool, 256> seen{};
    std::uint64_t alphabet = 0;
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Text(i);
        for (std::uint32_t p = t.Begin; p < t.End; ++p) {
            const auto c = static_cast<unsigned char>(raw[p]);
            alphabet += !seen[c];
            seen[c] = true;
        }
    }
    std::vector<EntropyRow> rows;
    rows.push_back({0, alphabet ? std::log2(static_cast<double>(alphabet)) : 0.0, 1, 0});

    std::array<std::uint64_t, 256> count{};
    std::vector<unsigned char> met;
    for (std::uint32_t n = 1; n <= EntropyTop; ++n) {
        const std::span<const std::uint32_t> pos = book.Index(n, caseSensitive).Positions();
        const char* key = raw.data();
        const std::size_t k = n - 1;  // the context's length
        EntropyRow row{static_cast<int>(n)};
        // Over each run of one context: m log m - the sum of c log c over its next characters,
        // which are sorted within it only when case counts.
        double sum = 0;
        for (std::size_t i = 0; i < pos.size();) {
            std::size_t j = i;
            for (; j < pos.size() && SameAsCompared(key + pos[i], key + pos[j], k, caseSensitive); ++j) {
                const auto c = static_cast<unsigned char>(raw[pos[j] + k]);
                if (count[c]++ == 0) met.push_back(c);
            }
            // A context met 4 times and followed by a, a, b, b adds 8 - 2 - 2 = 4 bits, so 1 for
            // each position.
            sum += XLog2X(j - i);
            // Resetting just the bytes met leaves count all zero for the next run without sweeping
            // 256 entries.
            for (const unsigned char c : met) {
                sum -= XLog2X(count[c]);
                count[c] = 0;
            }
            met.clear();
            ++row.contexts;
            row.once += j - i == 1;
            i = j;
        }
        row.bits = pos.empty() ? 0.0 : sum / static_cast<double>(pos.size());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace quillor
