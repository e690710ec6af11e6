#include <cstring>

#include "engine.h"
#include "letters.h"

namespace quillor {

namespace {

// First occurrence of needle in hay, as a 0-based position; npos when none.
// An empty needle occurs nowhere.
std::size_t Find(const std::string& hay, const std::string& needle)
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

void FoldInto(std::string& out, const std::string& in)
{
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = UpperAscii(in[i]);
}

}  // namespace

std::size_t Engine::FirstOccurrence(const std::string& window, const std::string& context, bool caseSensitive)
{
    if (caseSensitive) return Find(window, context);
    FoldInto(folded_, window);
    FoldInto(foldedContext_, context);
    return Find(folded_, foldedContext_);
}

char Engine::FindNextChar(const std::string& context)
{
    if (bookActive_) return FindInBook(context);
    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;

    NextBaseText();
    do {
        WrapAtEnd();
        BaseFile(CurText).ReadLine(B);
    } while (B.empty());

    char result = '@';
    for (;;) {
        host_.ProcessEvents();

        BaseTextReader& reader = BaseFile(CurText);
        do {
            reader.ReadLine(L);
        } while (L.empty() && !reader.AtEnd());
        WrapAtEnd();
        if (!L.empty()) {
            B += ' ';
            B.append(L, 0, n + 1);
        }

        const std::size_t p = FirstOccurrence(B, context, host_.CaseSensitive());
        // An occurrence that ends at the buffer's last character has nothing behind it.
        const bool found = p != std::string::npos && p + n < B.size();
        if (found) {
            result = B[p + n];
            ++Hits[CurText - 1];
            host_.ShowHits(Hits);
        } else {
            B.swap(L);
        }
        if (found || RunState != rsRunning) break;
    }
    return RunState != rsRunning ? '@' : result;
}

}  // namespace quillor
