// The settings Quillor keeps from one start to the next: the section "Data" of
// the settings file, eight keys, and "Zeitlupe", "EigeneTexte" and
// "HerkunftEinfaerben", each there only while on.
// Plain values in the file's own terms (text is Windows-1252 bytes); the main
// window maps them to and from its controls.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace quillor {

struct Settings {
    int Degree = 3;                   // Approximationsgrad: the degree list's item (13 to 16 the word degrees), -1 for none
    std::string MaxLength = "250";    // Textlaenge: the length field's text, as it was typed
    bool EndWithPoint = false;        // MitPunkt
    bool CaseSensitive = true;        // Grossbuchstaben
    std::string PrintTitle;           // Drucktitel
    std::string FontName = "Arial";   // SchriftArt; empty keeps the text area's font
    int FontColor = 0;                // SchriftFarbe: a Windows colour value, see ColorFromRef
    int FontSize = 14;                // SchriftGroesse: points; negative, a height in pixels; 0 keeps the size
    int SlowMotion = 0;               // Zeitlupe: 0 off; see SlowMotionPace
    // EigeneTexte: the own texts' paths as the file system spells them (bytes,
    // not Windows-1252), "|" between them; none: the shipped texts.
    std::vector<std::string> OwnTexts{};
    bool ColourByOrigin = false;      // HerkunftEinfaerben: each character on the colour of its text
};

// Characters a second in slow motion: 2 to 60 as stored, any other value but 0
// (the menu writes 1) the usual pace.
inline constexpr int UsualSlowMotionPace = 15;
int SlowMotionPace(int slowMotion);

// The longest font name a font can carry; a longer stored one is cut.
inline constexpr std::size_t MaxFontNameLength = 31;

// What the file at path holds, each key that is missing or unreadable at its
// default. A degree outside 0 to 12 becomes -1, no item.
Settings LoadSettings(const std::string& path);

// Writes the eight keys in their order, all in one replace of the file; false
// when it fails, and the file is then as it was. "Zeitlupe" follows while slow
// motion is on, "EigeneTexte" while own texts are chosen and "HerkunftEinfaerben"
// while the characters are coloured by their texts; each is taken out
// otherwise, so a file of a user who never chose them is as it always was.
// Other sections, keys and lines of the file stay as they are.
bool SaveSettings(const std::string& path, const Settings& settings);

// Whether these own texts' paths come back from the file as they went in: no
// "|" or line break in a path, nothing the reading trims, not too long.
bool OwnTextsStorable(const std::vector<std::string>& paths);

// The largest size the font dialog takes, in points.
inline constexpr int MaxFontSize = 512;

// How the text area shows a stored size: in points when it is positive, as a
// height in pixels when negative (the Windows way), not at all for 0, which
// keeps the area's size. Either is shown at most MaxFontSize large, so that a
// mistyped size leaves the text readable; the stored value goes back to the
// file unless the user chooses another.
struct ShownSize {
    int Points = 0;  // one of the two is set, or neither
    int Pixels = 0;
    friend bool operator==(const ShownSize&, const ShownSize&) = default;
};
ShownSize SizeToShow(int stored);

// Colours are stored the Windows way: red in the low byte, blue in the third.
// A value outside 0 to 0xFFFFFF names a system colour, which has no RGB here.
struct Rgb {
    int Red = 0, Green = 0, Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::optional<Rgb> ColorFromRef(int value);
int ColorToRef(const Rgb& color);

}  // namespace quillor
