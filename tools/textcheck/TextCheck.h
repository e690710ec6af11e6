// Whether a run of the book method can get stuck on the base texts: a context a
// run can produce that has nothing behind it in the texts (its search never
// ends), or contexts with one successor each that close on themselves (the
// same phrase for ever).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SearchWindows.h"
#include "degrees.h"

namespace quillor::textcheck {

// The degrees of the book method.
inline constexpr int MinDegree = MinBookDegree;
using quillor::MaxDegree;

enum class FindingKind { DeadEnd, Circle };

struct Finding {
    FindingKind kind;
    int degree;
    bool caseSensitive;
    std::string context;  // Windows-1252, as it stands where it is first seen
    std::string repeats;  // a circle: what follows the context, over and over
    // Where the context is first seen, 1-based: the line it begins in and the
    // one it ends in (another, when it runs across a line break).
    int text;
    int line;
    int endText;
    int endLine;
};

// The files the engine opens, in `folder` (empty: the current directory).
std::vector<std::string> BaseTextPaths(const std::string& folder);

// Reads the files with the engine's own reader, so that the lines are the
// engine's. Nothing when one cannot be opened; `error` then names it.
std::optional<std::vector<TextLines>> ReadTexts(const std::vector<std::string>& paths, std::string& error);

// Texts as the engine visits them in rotation (any number, in reading order).
std::vector<Finding> CheckDegree(const std::vector<TextLines>& texts, int degree, bool caseSensitive);
// Every degree of the book method, with and without telling case apart.
std::vector<Finding> CheckTexts(const std::vector<TextLines>& texts);

// "degree 5, case ignored"
std::string DescribeMode(int degree, bool caseSensitive);
// One line of UTF-8 naming the finding, its context quoted.
std::string Describe(const Finding& finding);

}  // namespace quillor::textcheck
