// The information per character of the texts in use: how many bits a character
// carries once the characters before it are known, counted over the texts as the
// search reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "book.h"
#include "degrees.h"

namespace quillor {

// The highest n, that of the highest degree.
inline constexpr int EntropyTop = MaxDegree;

struct EntropyRow {
    int n = 0;
    // F0: log2 of the number of distinct characters. F1 .. F12: the conditional
    // entropy of a character given the n - 1 before it.
    double bits = 0;
    std::uint64_t contexts = 0;  // distinct contexts of n - 1 characters with a character after them
    std::uint64_t once = 0;      // those of them seen only once, whose next character is thus certain
    bool operator==(const EntropyRow&) const = default;
};

// F0 to F12 over each text of the book on its own, its lines joined by single
// blanks as the search's window joins them, with the contexts compared as the
// search compares them in this case mode (the character after them as read).
// Counted from the index tables, which it builds where they are missing.
std::vector<EntropyRow> MeasureEntropy(Book& book, bool caseSensitive);

}  // namespace quillor
