// Where each character of a run came from: the place in a text where its
// context stood, or the draw that made it. The engine keeps one for every
// character of the text, in order, for the whole run.
#pragma once

#include <cstdint>

#include "basetext.h"

namespace quillor {

struct Origin {
    enum class Way : std::uint8_t {
        Uniform,    // degree 0: every symbol alike
        Frequency,  // degree 1: by the letter frequencies
        Opening,    // the opening of the book method, taken from the start of a line
        Found,      // after the context's occurrence
    };
    Way way = Way::Found;
    char shown = 0;  // the character as the text holds it
    char found = 0;  // as read after the context (or from the opening's line); the period rule may have replaced it
    // Opening and Found: the text, and the line among all its lines (from 1,
    // empty ones counted) where the context's occurrence begins; the opening's
    // character stands at the column itself.
    TextNumber text;
    std::uint32_t line = 0;
    // From 1. One past the line's length is the blank that joins it to the next
    // line; 0 is that blank in front of the line, where the search's window
    // began with it.
    std::uint32_t column = 0;
    std::uint32_t linesRead = 0;  // by the search for this character (the opening: to reach its line)
    // The line the search's window joined to the line, when the occurrence or
    // the character behind it reach into it; none otherwise. Mostly the next
    // non-empty line of the same text; at a text's end one of the text rotated to.
    TextNumber nextText;
    std::uint32_t nextLine = 0;
    float chance = 0;  // Uniform and Frequency: the probability of the symbol drawn
    bool operator==(const Origin&) const = default;
};

// One line of a search window, as the origin of a character names it.
struct WindowLine {
    TextNumber text;  // none: the window began with the blank alone
    std::uint32_t line = 0;
    std::uint32_t length = 0;
};

// The origin of an occurrence at p (from 0) of an n-character context in the
// window made of b, a blank and the start of l (l may be none).
inline Origin OriginInWindow(const WindowLine& b, const WindowLine& l, std::size_t p, std::size_t n)
{
    Origin o;
    if (p < b.length || (p == b.length && b.text.Number() != 0)) {
        o.text = b.text;
        o.line = b.line;
        o.column = static_cast<std::uint32_t>(p + 1);
        if (p + n >= b.length && l.text.Number() != 0) {
            o.nextText = l.text;
            o.nextLine = l.line;
        }
    } else {
        o.text = l.text;
        o.line = l.line;
        o.column = static_cast<std::uint32_t>(p - b.length);
    }
    return o;
}

}  // namespace quillor
