// Whether a run of the book method can get stuck on the base texts: a context a
// run can produce that has nothing behind it in the texts (its search never
// ends), contexts with one successor each that close on themselves (the same
// phrase for ever), or a trap: contexts that stand in one text alone, whose
// hits, each the first occurrence from where the last one left the reader,
// come back to themselves, as a phrase twice in one window does ("kurz, kurz,
// kurz, und").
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

// A trap within one window or two neighbouring ones is a finding; one whose hits
// lie further apart in its text (WideTrap) is reported as a note, as the rule
// the texts keep names the first kind.
enum class FindingKind { DeadEnd, Circle, Trap, WideTrap };

struct Finding {
    FindingKind kind;
    int degree;
    bool caseSensitive;
    std::string context;  // Windows-1252, as it stands where it is first seen
    std::string repeats;  // a circle or a trap: what follows the context, over and over
    // Where the context is first seen (a trap: where it stands in the trap's
    // window), 1-based: the line it begins in and the one it ends in (another,
    // when it runs across a line break).
    int text;
    int line;
    int endText;
    int endLine;
    std::vector<int> trapLines;  // the other lines a trap's hits stand in
};

// Whether the finding makes the texts unsound (a note does not).
inline bool Fails(const Finding& finding) { return finding.kind != FindingKind::WideTrap; }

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
