/*
 * Moves the settings between the ini file and a Settings value, and turns stored numbers and lists
 * into forms the window can use. LoadSettings and SaveSettings must agree on the key names and on
 * the joined form of the own texts. OwnTextsStorable tests that same joined form, so it belongs
 * before a save: SaveSettings writes the paths without checking them.
 */
#include "Settings.h"

#include "IniFile.h"
#include "degrees.h"

#include <algorithm>

namespace quillor {

namespace {

constexpr const char* Section = "Data";
constexpr char OwnTextSeparator = '|';

std::vector<std::string> SplitOwnTexts(const std::string& value)
{
    std::vector<std::string> paths;
    // Empty pieces are dropped: "a||b" gives a at 0, nothing at 2 and b at 3. The last piece ends
    // at size(), which puts from at size() + 1 and ends the loop.
    for (std::size_t from = 0; from <= value.size();) {
        std::size_t to = value.find(OwnTextSeparator, from);
        if (to == std::string::npos) to = value.size();
        if (to > from) paths.push_back(value.substr(from, to - from));
        from = to + 1;
    }
    return paths;
}

std::string JoinOwnTexts(const std::vector<std::string>& paths)
{
    std::string value;
    for (const std::string& path : paths) {
        if (!value.empty()) value += OwnTextSeparator;
        value += path;
    }
    return value;
}

}  // namespace

Settings LoadSettings(const std::string& path)
{
    const IniFile ini(path);
    const Settings defaults;
    Settings s;
    s.Degree = ini.ReadInteger(Section, "Approximationsgrad", defaults.Degree);
    // An item out of range selects nothing instead of falling back to the default; the bound takes
    // in the word degrees.
    if (s.Degree < 0 || s.Degree > MaxWordOrder) s.Degree = NoDegree;
    s.MaxLength = ini.ReadString(Section, "Textlaenge", defaults.MaxLength);
    s.PrintTitle = ini.ReadString(Section, "Drucktitel", defaults.PrintTitle);
    s.EndWithPoint = ini.ReadBool(Section, "MitPunkt", defaults.EndWithPoint);
    s.CaseSensitive = ini.ReadBool(Section, "Grossbuchstaben", defaults.CaseSensitive);
    s.FontName = ini.ReadString(Section, "SchriftArt", defaults.FontName).substr(0, MaxFontNameLength);
    s.FontColor = ini.ReadInteger(Section, "SchriftFarbe", defaults.FontColor);
    s.FontSize = ini.ReadInteger(Section, "SchriftGroesse", defaults.FontSize);
    s.SlowMotion = ini.ReadInteger(Section, "Zeitlupe", defaults.SlowMotion);
    s.OwnTexts = SplitOwnTexts(ini.ReadString(Section, "EigeneTexte", ""));
    s.ColourByOrigin = ini.ReadBool(Section, "HerkunftEinfaerben", defaults.ColourByOrigin);
    return s;
}

bool SaveSettings(const std::string& path, const Settings& s)
{
    IniFile ini(path);
    ini.WriteInteger(Section, "Approximationsgrad", s.Degree);
    ini.WriteString(Section, "Textlaenge", s.MaxLength);
    ini.WriteBool(Section, "MitPunkt", s.EndWithPoint);
    ini.WriteBool(Section, "Grossbuchstaben", s.CaseSensitive);
    ini.WriteString(Section, "Drucktitel", s.PrintTitle);
    ini.WriteString(Section, "SchriftArt", s.FontName);
    ini.WriteInteger(Section, "SchriftFarbe", s.FontColor);
    ini.WriteInteger(Section, "SchriftGroesse", s.FontSize);
    if (s.SlowMotion != 0)
        ini.WriteInteger(Section, "Zeitlupe", s.SlowMotion);
    else
        ini.DeleteKey(Section, "Zeitlupe");
    if (!s.OwnTexts.empty())
        ini.WriteString(Section, "EigeneTexte", JoinOwnTexts(s.OwnTexts));
    else
        ini.DeleteKey(Section, "EigeneTexte");
    if (s.ColourByOrigin)
        ini.WriteBool(Section, "HerkunftEinfaerben", true);
    else
        ini.DeleteKey(Section, "HerkunftEinfaerben");
    return ini.Save();
}

bool OwnTextsStorable(const std::vector<std::string>& paths)
{
    // An empty path would vanish when the list is split again, and a separator inside one would
    // split it in two.
    for (const std::string& path : paths)
        if (path.empty() || path.find_first_of("|\r\n") != std::string::npos) return false;
    const std::string value = JoinOwnTexts(paths);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto quote = [](char c) { return c == '"' || c == '\''; };
    if (value.size() > IniFile::MaxStringLength) return false;
    // Only the outer ends count, because the paths are stored as one value: "a " before "b" joins
    // to "a |b" and passes, while "b " as the last path fails.
    if (!value.empty() && (blank(value.front()) || blank(value.back()))) return false;
    // Matching quotes at both ends are refused even when they belong to different paths, as in
    // 'a'|'b'.
    return value.size() < 2 || !quote(value.front()) || value.back() != value.front();
}

int SlowMotionPace(int slowMotion)
{
    return slowMotion >= 2 && slowMotion <= 60 ? slowMotion : UsualSlowMotionPace;
}

ShownSize SizeToShow(int stored)
{
    if (stored > 0) return {std::min(stored, MaxFontSize), 0};
    // Compared before the negation, which the most negative int does not survive.
    if (stored < 0) return {0, stored < -MaxFontSize ? MaxFontSize : -stored};
    return {};
}

std::optional<Rgb> ColorFromRef(int value)
{
    if (value < 0 || value > 0xFFFFFF) return std::nullopt;
    // 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    return Rgb{value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
}

// Components must lie in 0 to 255, as nothing is masked: a green of 256 would set the lowest bit
// of blue.
int ColorToRef(const Rgb& c) { return c.Red | (c.Green << 8) | (c.Blue << 16); }

}  // namespace quillor
