// Matching a context in one search window, shared by the search and the
// dead-end check so that both agree on what counts as a match.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "letters.h"

namespace quillor {

// First occurrence of the n bytes at needle in the size bytes at hay, as a
// 0-based position; npos when none. An empty needle occurs nowhere.
inline std::size_t FindFirst(const char* hay, std::size_t size, const char* needle, std::size_t n)
{
    if (n == 0 || n > size) return std::string::npos;
    // Buffers are one line long and the needle a dozen bytes at most: scanning for
    // its first byte beats a general substring search here.
    const char* last = hay + (size - n);
    for (const char* p = hay;; ++p) {
        p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(last - p) + 1));
        if (!p) return std::string::npos;
        std::size_t k = 1;
        while (k < n && p[k] == needle[k]) ++k;
        if (k == n) return static_cast<std::size_t>(p - hay);
        if (p == last) return std::string::npos;
    }
}

inline std::size_t FindFirst(const std::string& hay, const std::string& needle)
{
    return FindFirst(hay.data(), hay.size(), needle.data(), needle.size());
}

inline void FoldInto(std::string& out, const std::string& in)
{
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = UpperAscii(in[i]);
}

// Where the window's first occurrence of the context stands, when a character
// follows it; npos otherwise. `foldedContext` is used when case is ignored, and
// `scratch` keeps the folded window.
inline std::size_t MatchInWindow(const std::string& window, const std::string& context,
                                 const std::string& foldedContext, bool caseSensitive, std::string& scratch)
{
    std::size_t p;
    if (caseSensitive) {
        p = FindFirst(window, context);
    } else {
        FoldInto(scratch, window);
        p = FindFirst(scratch, foldedContext);
    }
    // An occurrence that ends at the window's last character has nothing behind it.
    return p != std::string::npos && p + context.size() < window.size() ? p : std::string::npos;
}

// A text's end as a search that has rewound every text sees it.
struct TextEnd {
    std::string LastLine;       // its last non-empty line; empty when it has none
    std::string Start;          // the first n + 1 characters of its first non-empty line
    bool EmptyLinesAtEnd = false;
};

// The rotation's rule, texts counted from 0 (`prev` out of range for none):
// with three texts or more the next one differs from the current and the one
// before; two alternate; a single text follows itself.
constexpr bool MayFollow(std::size_t count, std::size_t prev, std::size_t cur, std::size_t next)
{
    if (count == 1) return next == cur;
    return next != cur && (count < 3 || next != prev);
}

// Which text can still follow which once text `from` has ended and `to` is read
// next. Three texts leave no choice: the order goes round the way it first went,
// so only those joins come again. Two, or four and more, can join any text to
// any other (four and more by their draws, in time).
class RotationReach {
public:
    RotationReach(std::size_t count, std::size_t from, std::size_t to) : count_(count), from_(from), to_(to) {}
    // The joins of any run, whichever way it went first.
    static RotationReach AnyRun(std::size_t count) { return RotationReach(count, count, count); }

    // Equal for reaches that join alike: only three texts depend on the way a run went.
    std::size_t Code() const { return count_ == 3 && from_ < count_ ? 1 + from_ * 3 + to_ : 0; }

    bool Joins(std::size_t a, std::size_t b) const
    {
        if (count_ != 3 || from_ >= count_) return MayFollow(count_, count_, a, b);
        const std::size_t third = 3 - from_ - to_;
        return (a == from_ && b == to_) || (a == to_ && b == third) || (a == third && b == from_);
    }

private:
    std::size_t count_, from_, to_;
};

// One of the windows at the texts' ends, by the index of the text whose end it
// is: its last line alone, joined with the start of text `ahead`, or a blank and
// that start after the last line was searched alone.
struct EndWindow {
    enum class Kind { Alone, Joined, Blank };
    Kind kind;
    std::size_t text;
    std::size_t ahead;  // Joined, Blank: the text whose start follows
};

// Hands `visit` each window at the texts' ends that the rotation can bring,
// until it returns true; true then. The last line is joined with the start of
// the text rotated to; it is searched alone when empty lines follow it or the
// text rotated to has nothing to read. Searched alone, it leaves an empty
// buffer, so the next window is a blank and the start of the next text that has
// a line.
template <class Visit>
bool ForEachEndWindow(const std::vector<TextEnd>& ends, const RotationReach& reach, Visit visit)
{
    using Kind = EndWindow::Kind;
    const std::size_t count = ends.size();
    const auto hasLine = [&](std::size_t t) { return !ends[t].LastLine.empty(); };
    std::vector<char> seen, blanks;
    // After text `i` was searched alone, the rotation gone from `prev` to `cur`:
    // through texts without a line to the next one with.
    const auto blanksAfter = [&](std::size_t i, std::size_t prev, std::size_t cur) {
        seen.assign(count * count, 0);
        std::vector<std::pair<std::size_t, std::size_t>> todo{{prev, cur}};
        while (!todo.empty()) {
            const auto [p, c] = todo.back();
            todo.pop_back();
            if (seen[p * count + c]) continue;
            seen[p * count + c] = 1;
            if (hasLine(c)) {
                if (!blanks[c] && visit(EndWindow{Kind::Blank, i, c})) return true;
                blanks[c] = 1;
                continue;
            }
            for (std::size_t next = 0; next < count; ++next)
                if (MayFollow(count, p, c, next) && reach.Joins(c, next)) todo.push_back({c, next});
        }
        return false;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (!hasLine(i)) continue;
        bool alone = false;
        blanks.assign(count, 0);
        for (std::size_t j = 0; j < count; ++j) {
            if (!reach.Joins(i, j)) continue;
            if (!ends[i].EmptyLinesAtEnd && hasLine(j)) {
                if (visit(EndWindow{Kind::Joined, i, j})) return true;
                continue;
            }
            if (!alone && visit(EndWindow{Kind::Alone, i, i})) return true;
            alone = true;
            if (blanksAfter(i, i, j)) return true;
        }
    }
    return false;
}

// Whether `matches` takes one of the windows at the texts' ends that the rotation can bring.
template <class Matches>
bool AnyEndWindow(const std::vector<TextEnd>& ends, const RotationReach& reach, Matches matches)
{
    return ForEachEndWindow(ends, reach, [&](const EndWindow& w) {
        switch (w.kind) {
        case EndWindow::Kind::Alone: return matches(ends[w.text].LastLine);
        case EndWindow::Kind::Blank: return matches(' ' + ends[w.ahead].Start);
        case EndWindow::Kind::Joined: break;
        }
        return matches(ends[w.text].LastLine + ' ' + ends[w.ahead].Start);
    });
}

}  // namespace quillor
