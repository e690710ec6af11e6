// Matching a context in one search window, shared by the search and the
// dead-end check so that both agree on what counts as a match.
#pragma once

#include <cstring>
#include <string>

#include "letters.h"

namespace quillor {

// First occurrence of needle in hay, as a 0-based position; npos when none.
// An empty needle occurs nowhere.
inline std::size_t FindFirst(const std::string& hay, const std::string& needle)
{
    const std::size_t n = needle.size();
    if (n == 0 || n > hay.size()) return std::string::npos;
    // Buffers are one line long and the needle a dozen bytes at most: scanning for
    // its first byte beats a general substring search here.
    const char* h = hay.data();
    const char* last = h + (hay.size() - n);
    for (const char* p = h;; ++p) {
        p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(last - p) + 1));
        if (!p) return std::string::npos;
        std::size_t k = 1;
        while (k < n && p[k] == needle[k]) ++k;
        if (k == n) return static_cast<std::size_t>(p - h);
        if (p == last) return std::string::npos;
    }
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

}  // namespace quillor
