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

// One of the windows at the texts' ends, by the index of the text whose end it
// is: its last line alone, joined with the start of text `ahead`, or a blank and
// that start after the last line was searched alone.
struct EndWindow {
    enum class Kind { Alone, Joined, Blank };
    Kind kind;
    std::size_t text;
    std::size_t ahead;  // Joined, Blank: the text rotated to
};

// Hands `visit` each window at the texts' ends until it returns true; true then.
// The last line is searched alone when empty lines follow it, or when the search
// rotates into a text with nothing to read; otherwise it is joined with the
// start of the text rotated to. Searched alone, it leaves an empty buffer, so the
// next window is a blank and the next text's start. A text follows itself only
// when it is the only one.
template <class Visit>
bool ForEachEndWindow(const std::vector<TextEnd>& ends, Visit visit)
{
    using Kind = EndWindow::Kind;
    bool anEmptyText = false;
    for (const TextEnd& t : ends) anEmptyText = anEmptyText || t.LastLine.empty();
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const TextEnd& t = ends[i];
        if (t.LastLine.empty()) continue;
        const bool alone = t.EmptyLinesAtEnd || anEmptyText;
        if (alone && visit(EndWindow{Kind::Alone, i, i})) return true;
        for (std::size_t j = 0; j < ends.size(); ++j) {
            if ((j == i && ends.size() > 1) || ends[j].LastLine.empty()) continue;
            if (alone && visit(EndWindow{Kind::Blank, i, j})) return true;
            if (!t.EmptyLinesAtEnd && visit(EndWindow{Kind::Joined, i, j})) return true;
        }
    }
    return false;
}

// Whether `matches` takes one of the windows at the texts' ends.
template <class Matches>
bool AnyEndWindow(const std::vector<TextEnd>& ends, Matches matches)
{
    return ForEachEndWindow(ends, [&](const EndWindow& w) {
        switch (w.kind) {
        case EndWindow::Kind::Alone: return matches(ends[w.text].LastLine);
        case EndWindow::Kind::Blank: return matches(' ' + ends[w.ahead].Start);
        case EndWindow::Kind::Joined: break;
        }
        return matches(ends[w.text].LastLine + ' ' + ends[w.ahead].Start);
    });
}

}  // namespace quillor
