// Texts the user brings: read as UTF-8 (or as Windows-1252 when they are not
// valid UTF-8) and put into the form the engine reads, Windows-1252 with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillor {

struct OwnText {
    std::string Name;   // as the user named the file
    std::string Bytes;  // Windows-1252 lines, each ended by CR LF
    std::vector<std::uint32_t> LineLengths;  // one for each line
    int LineCount() const { return static_cast<int>(LineLengths.size()); }
};

// What an own text may hold at most; more means it is not a text.
inline constexpr std::size_t OwnTextMaxBytes = 64u << 20;
inline constexpr std::size_t OwnTextMaxLine = 65535;

// What a conversion refused and where, so that a program can say it in its own
// words; `error` says the same in English for the command line.
struct OwnTextRefusal {
    enum class Kind { None, TooLarge, Character, LongLine };
    Kind What = Kind::None;
    int Line = 0;  // 1-based, counted in characters
    int Column = 0;
    std::uint32_t CodePoint = 0;  // the refused character
};

// Converts the file contents `raw`. Line ends may be LF, CR LF or CR; a tab
// becomes a blank. A character Windows-1252 lacks is refused, not replaced:
// false, with `error` naming the file, line and column.
bool ConvertOwnText(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                    OwnTextRefusal* refusal = nullptr);

// Why a text cannot serve a run of some degree, so that a program can say it in
// its own words.
struct OwnTextShortfall {
    enum class Kind { None, NoText, LinesTooShort };
    Kind What = Kind::None;
    std::uint32_t LongestLine = 0;  // LinesTooShort: no longer than the degree
    explicit operator bool() const { return What != Kind::None; }
};

// The opening of a run needs a line longer than its degree, and a run without a
// degree any line; degrees 0 and 1 read no text. By the length of the text's
// longest line, which is all the rule asks of it.
OwnTextShortfall OwnTextTooSmall(std::uint32_t longestLine, int degree);
std::uint32_t LongestLine(const OwnText& text);

// How many lines the opening may skip at most, drawn from 0 to this: up to the
// last line longer than the degree, so that one always follows.
int OwnTextSkipRange(const std::vector<std::uint32_t>& lineLengths, int order);

// Reads and converts the regular file at `path`.
bool LoadOwnText(const std::string& path, OwnText& out, std::string& error, OwnTextRefusal* refusal = nullptr);

}  // namespace quillor
