// Texts the user brings: read as UTF-8, as UTF-16 with its byte-order mark, or
// as Windows-1252, and put into the form the engine reads, Windows-1252 with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillor {

// What the too-small rule asks of a text, so that a program that no longer holds
// the text can still ask it.
struct OwnTextMeasure {
    std::uint32_t LongestLine = 0;
    std::uint32_t MostWords = 0;  // in a line, for the word degrees
    bool Blank = true;  // OwnTextIsBlank
};

struct OwnText {
    std::string Name;   // as the user named the file
    std::string Bytes;  // Windows-1252 lines, each ended by CR LF
    // One for each line as the readers hand it out: a line longer than
    // OwnTextMaxLine comes as pieces of that length, as in the base texts.
    std::vector<std::uint32_t> LineLengths;
    // MeasureOwnText of it, as the conversion found it on the way.
    OwnTextMeasure Measure;
    int LineCount() const { return static_cast<int>(LineLengths.size()); }
};

// What an own text may hold at most; more means it is not a text.
inline constexpr std::size_t OwnTextMaxBytes = 64u << 20;
// What the engine can hold of own texts in all: its index counts in 32 bits.
inline constexpr std::uint64_t OwnTextsMaxTotal = 4ull << 30;
inline constexpr std::size_t OwnTextMaxLine = 65535;  // the readers' longest piece of a line

// What a conversion refused and where, so that a program can say it in its own
// words; `error` says the same in English for the command line.
struct OwnTextRefusal {
    // Character: one Windows-1252 lacks, or Ctrl-Z; Control: NUL or another
    // control character but tab, CR and LF; NotUtf8: a byte that breaks the
    // UTF-8 of a text written in it; NotUtf16: a broken UTF-16 character.
    enum class Kind { None, TooLarge, Character, Control, NotUtf8, NotUtf16 };
    Kind What = Kind::None;
    int Line = 0;  // 1-based, counted in characters
    int Column = 0;
    std::uint32_t CodePoint = 0;  // the refused character, or for NotUtf8 the byte
};

// Converts the file contents `raw`: UTF-16 LE or BE when it begins with that
// byte-order mark, UTF-8 (a mark of its own is skipped) when it is UTF-8 or
// holds UTF-8 for a character Windows-1252 has, else Windows-1252. Line ends may
// be LF, CR LF or CR; a tab becomes a blank. What a text cannot hold is refused,
// not replaced: false, with `error` naming the file, line and column.
bool ConvertOwnText(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                    OwnTextRefusal* refusal = nullptr);

// The same, one character at a time: what the conversion's runs of characters
// taken at once must give (for the tests).
bool ConvertOwnTextByCharacter(const std::string& name, std::string_view raw, OwnText& out, std::string& error,
                               OwnTextRefusal* refusal = nullptr);

// Nothing in it but blanks and line ends.
bool OwnTextIsBlank(const OwnText& text);

OwnTextMeasure MeasureOwnText(const OwnText& text);

// Why a text cannot serve a run of some degree, so that a program can say it in
// its own words.
struct OwnTextShortfall {
    enum class Kind { None, NoText, LinesTooShort, TooFewWords };
    Kind What = Kind::None;
    std::uint32_t LongestLine = 0;  // LinesTooShort: no longer than the degree
    std::uint32_t MostWords = 0;    // TooFewWords: no more than the word degree
    std::uint32_t Needed = 0;       // a line must hold more than this: characters, or words
    explicit operator bool() const { return What != Kind::None; }
};

// The opening of a run needs a line longer than its degree, and a run without a
// degree any line; degrees 0 and 1 read no text. Word degree n >= 2 needs a line
// of more than n words, word degree 1 any text.
OwnTextShortfall OwnTextTooSmall(const OwnTextMeasure& text, int degree);

// Reads and converts the regular file at `path`.
bool LoadOwnText(const std::string& path, OwnText& out, std::string& error, OwnTextRefusal* refusal = nullptr);

// What LoadOwnTexts made of the files.
struct OwnTextLoads {
    std::vector<OwnText> Texts;  // each in its place; read are those before Failed
    std::size_t Failed = 0;      // the first file that failed; the number of files when none did
    std::string Error;           // why it failed, as LoadOwnText says it
    OwnTextRefusal Refusal;
};

// LoadOwnText for each of the files, several at a time; the files behind the
// first that fails are not all read.
OwnTextLoads LoadOwnTexts(const std::vector<std::string>& paths);

}  // namespace quillor
