// The settings file's reader and writer on any file, with any values written
// into it. Oracles: every line a write does not touch survives byte for byte,
// in its order; what was written reads back, from the object and from the text
// it would save; that text reads in as itself.
// Input: one byte for the number of writes; per write a byte choosing section
// and key and a byte for the value's length, then the value; the rest is the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "settings/IniFile.h"

namespace {

using quillor::IniFile;

const char* const Sections[] = {"Data", "data", "DATA", "Other"};
const char* const Keys[] = {"Approximationsgrad", "Textlaenge", "MitPunkt",  "Grossbuchstaben", "Drucktitel",
                            "SchriftArt",         "SchriftFarbe", "SchriftGroesse", "Extra"};

struct Line {
    std::string text, end;
    bool operator==(const Line&) const = default;
};

// Lines end at CR LF, CR or LF; the last may have no end.
std::vector<Line> Split(std::string_view s)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t stop = s.find_first_of("\r\n", at);
        if (stop == std::string_view::npos) {
            lines.push_back({std::string(s.substr(at)), ""});
            break;
        }
        const std::size_t len = s[stop] == '\r' && stop + 1 < s.size() && s[stop + 1] == '\n' ? 2 : 1;
        lines.push_back({std::string(s.substr(at, stop - at)), std::string(s.substr(stop, len))});
        at = stop + len;
    }
    return lines;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Written {
    std::string section, key, value;  // value as stored: line breaks made blanks
};

bool IsWrittenKeyLine(const std::string& text, const std::vector<Written>& writes, std::size_t* equals = nullptr)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    if (equals) *equals = eq;
    for (const Written& w : writes)
        if (SameName(Trim(std::string_view(text).substr(0, eq)), w.key) && text.substr(eq + 1) == w.value) return true;
    return false;
}

bool IsWrittenSectionLine(const Line& line, const std::vector<Written>& writes)
{
    for (const Written& w : writes)
        if (line.text == "[" + w.section + "]" && line.end == "\r\n") return true;
    return false;
}

// Reads back as written: no blanks or quotes at its ends, nothing cut.
bool ReadsAsItIs(const std::string& v)
{
    if (v.size() > IniFile::MaxStringLength || v.find('\0') != std::string::npos) return false;
    if (!v.empty() && (Trim(v).size() != v.size())) return false;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.empty()) return 0;
    std::size_t count = static_cast<unsigned char>(in[0]) % 9;
    in.remove_prefix(1);
    std::vector<Written> writes;
    while (count-- > 0 && in.size() >= 2) {
        const auto choice = static_cast<unsigned char>(in[0]);
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(in[1]) % 64, in.size() - 2);
        Written w{Sections[choice % 4], Keys[(choice / 4) % 9], std::string(in.substr(2, length))};
        in.remove_prefix(2 + length);
        for (char& c : w.value)
            if (c == '\r' || c == '\n') c = ' ';
        writes.push_back(w);
    }
    const std::string text(in);

    IniFile ini = IniFile::FromText("unused", text);
    FUZZ_CHECK(ini.Text() == text);
    for (const char* section : Sections)
        for (const char* key : Keys) {
            ini.ReadString(section, key, "d");
            ini.ReadInteger(section, key, 3);
        }

    for (const Written& w : writes) ini.WriteString(w.section, w.key, w.value);
    const std::string out = ini.Text();

    // Every old line, in its order: as it was, or a written key with a written value
    // after the same text up to its "="; the last line may have got the end it lacked.
    const std::vector<Line> before = Split(text), after = Split(out);
    std::size_t i = 0;
    for (const Line& line : after) {
        if (i < before.size()) {
            const Line& old = before[i];
            std::size_t eq = 0;
            const bool gotEnd = i + 1 == before.size() && old.end.empty() && line.end == "\r\n";
            const bool sameText = line.text == old.text;
            const bool rewritten = IsWrittenKeyLine(line.text, writes, &eq) && old.text.size() > eq &&
                                   old.text.compare(0, eq + 1, line.text, 0, eq + 1) == 0;
            if ((sameText || rewritten) && (line.end == old.end || gotEnd)) {
                ++i;
                continue;
            }
        }
        FUZZ_CHECK(line.end == "\r\n");
        FUZZ_CHECK(IsWrittenKeyLine(line.text, writes) || IsWrittenSectionLine(line, writes));
    }
    FUZZ_CHECK(i == before.size());
    FUZZ_CHECK(after.size() <= before.size() + 2 * writes.size());

    // The last write of each key is what reads back, here and from the saved text.
    const IniFile again = IniFile::FromText("unused", out);
    FUZZ_CHECK(again.Text() == out);
    for (std::size_t k = 0; k < writes.size(); ++k) {
        bool later = false;
        for (std::size_t m = k + 1; m < writes.size(); ++m)
            later |= SameName(writes[m].section, writes[k].section) && SameName(writes[m].key, writes[k].key);
        if (later) continue;
        const Written& w = writes[k];
        const std::string here = ini.ReadString(w.section, w.key, "\x01");
        FUZZ_CHECK(here == again.ReadString(w.section, w.key, "\x01"));
        if (ReadsAsItIs(w.value)) FUZZ_CHECK(here == w.value);
    }
    return 0;
}
