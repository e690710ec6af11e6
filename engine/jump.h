// The indexed search's jump across the regular steps in the middle of a text,
// for any unit of the stream (characters, or words): a step's window is its
// buffer line and the first n + 1 units of the next line, and in a text held in
// memory that window is a piece of the text's stream.
#pragma once

#include <algorithm>
#include <cstdint>

#include "book.h"

namespace quillor {

// A jump crosses at most this many failed occurrences before it lets the window
// have a turn: texts with many short lines can hold long rows of them.
inline constexpr int JumpBudget = 4096;

// The last line whose step is regular: the look-ahead comes from the same text
// and leaves its reader before the end. -1 when there is none.
inline long long LastRegularLine(const BookText& t)
{
    const long long m = t.Lines();
    if (m == 0) return -1;
    const bool emptyLinesAtEnd = t.Raw[m - 1] + 1 < t.RawCount;
    return emptyLinesAtEnd ? m - 2 : m - 3;
}

// The end of the window whose buffer is line j (j + 1 < Lines()).
inline std::uint32_t WindowEnd(const BookText& t, std::uint32_t j, std::uint32_t n)
{
    return t.Start[j + 1] + std::min(n + 1, t.Length[j + 1]);
}

// The search buffer: a line of some text held in memory, or nothing.
struct Buffer {
    int text = 0;  // 0: empty
    std::uint32_t line = 0;
};

struct JumpResult {
    bool found;
    std::uint32_t line;      // found: the window's buffer line; else the last window crossed
    std::uint32_t position;  // found: the occurrence
    // Not found: no occurrence stands from here to the text's end; 0xFFFFFFFF when one does.
    std::uint32_t clear = 0xFFFFFFFFu;
};

// From the window of line j on, the first window up to `last` in which the first
// occurrence behind the window's start has a unit after it. The first occurrence
// at or after a line start either lies in that line (or its join space), or
// further on; only the window of the line holding it, or the one before when it
// begins the line, can hold it with its successor.
template <class Finder>
[[gnu::always_inline]] inline JumpResult Jump(const BookText& t, std::uint32_t j, std::uint32_t last, std::uint32_t n, Finder& finder)
{
    for (int budget = JumpBudget; budget > 0; --budget) {
        const std::uint32_t q = finder.Next(t.Start[j], t.End);
        if (q == Finder::None) return {false, last, 0, t.Start[j]};
        const std::uint32_t need = q + n + 1;
        const std::uint32_t k = t.LineAt(q);
        if (k > j && k - 1 <= last && WindowEnd(t, k - 1, n) >= need) return {true, k - 1, q};
        if (k <= last && WindowEnd(t, k, n) >= need) return {true, k, q};
        if (k >= last) return {false, last, 0};
        j = k + 1;
    }
    return {false, j - 1, 0};
}

}  // namespace quillor
