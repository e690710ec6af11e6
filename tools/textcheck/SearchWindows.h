// The stretches of text the context search compares a context with, as the
// engine builds them: a line, a blank and the start of the next non-empty line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillor::textcheck {

// A base text as the engine's reader gives it: every line, empty ones included.
using TextLines = std::vector<std::string>;

// One search window, named by its two lines (0-based indexes into the texts).
struct SearchWindow {
    int text = -1;  // the buffer line; -1: the buffer is empty
    int line = -1;
    int aheadText = -1;  // the look-ahead line, of which only the first n + 1 characters
    int aheadLine = -1;  // are searched; -1: none, the text ended first
    // Seen again in every pass once a long search has rewound every text. The
    // others are seen only while a text is read on from where a run left it.
    bool wholePass = true;
};

// Every window a run can see, the whole-pass ones first. Beyond what the engine
// strictly shows it counts any line of another text as read on from mid-way, so
// that more contexts count as producible, never fewer.
std::vector<SearchWindow> SearchWindows(const std::vector<TextLines>& texts);

// The window's characters for a context of n characters.
std::string WindowText(const std::vector<TextLines>& texts, const SearchWindow& window, std::size_t n);

}  // namespace quillor::textcheck
