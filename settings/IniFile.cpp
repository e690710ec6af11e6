/*
 * Holds an INI file in memory as a list of lines, each with its own line end, and answers reads
 * and makes writes on that list. The constructor or FromText fills the list through SetText, and
 * Text joins it again, so lines that no write touched come out byte for byte. Reads, writes and
 * deletions first ask Find for line positions, which hold only until a line is inserted or erased.
 * Numbers and booleans pass through the string functions. Nothing reaches the disk until Save
 * hands the whole text to ReplaceFile.
 */
#include "IniFile.h"

#include "FileReplace.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillor {

namespace {

// Only for lines that WriteString adds or has to end; lines read from a file keep the end they
// came with.
constexpr std::string_view NewLineEnd = "\r\n";
// Some editors begin a file saved "as UTF-8" with it.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's bytes, so it must not outlive them.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only A to Z are folded; bytes above 127 must match exactly, whatever the locale.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// "[name]" (blanks allowed around and inside), text after "]" ignored.
std::optional<std::string_view> SectionName(std::string_view line)
{
    std::string_view s = Trim(line);
    if (s.empty() || s.front() != '[') return std::nullopt;
    std::size_t close = s.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[ Data ]x" the "]" is at 7, so the six characters from 1 on are taken and trimmed to
    // "Data".
    return Trim(s.substr(1, close - 1));
}

bool IsComment(std::string_view line)
{
    std::string_view s = Trim(line);
    return !s.empty() && s.front() == ';';
}

// Position of the "=" of a key line, npos for every other line.
std::size_t KeyEquals(std::string_view line)
{
    // The header test comes before the search for "=", so "[a=b]" opens a section and is not a key
    // named "[a".
    if (IsComment(line) || SectionName(line)) return std::string_view::npos;
    return line.find('=');
}

std::string ValueOf(std::string_view line, std::size_t equals)
{
    std::string_view v = line.substr(equals + 1);
    // The profile functions hand back a C string: the caller never sees past a NUL.
    std::size_t nul = v.find('\0');
    if (nul != std::string_view::npos) v = v.substr(0, nul);
    // Trimmed after the cut at the NUL, so blanks just before the NUL go too, and before the
    // quotes are looked at, so blanks inside quotes stay.
    v = Trim(v);
    // The size test keeps a lone quote from counting as both its own opening and closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.size() > IniFile::MaxStringLength) v = v.substr(0, IniFile::MaxStringLength);
    return std::string(v);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int> ParseInteger(std::string_view s)
{
    std::size_t hexStart = 0;
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        hexStart = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hexStart = 2;

    if (hexStart > 0) {
        s.remove_prefix(hexStart);
        if (s.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : s) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + std::uint64_t(d);
            // Tested after each digit, so value is below 2^32 before the next multiplication and a
            // long row of digits cannot overflow the 64 bits.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        // The bits are kept, not the magnitude: "$FFFFFFFF" gives -1.
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Lets 2147483648 through, one more than an int holds, because the sign is applied only
        // after the loop.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // "-2147483648" is negative by now and passes; "2147483648" without the sign is refused here.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

// Appends to out, which may hold part of the file when this returns false.
bool ReadAll(const std::string& path, std::string& out)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
    }
    close(fd);
    return ok;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) {
        // Missing: created at the first save. Anything else stands in our way.
        writable_ = errno == ENOENT || errno == ENOTDIR;
        return;
    }
    std::string data;
    if (!S_ISREG(st.st_mode) || !ReadAll(path_, data)) {
        writable_ = false;
        return;
    }
    SetText(data);
}

// The path is not looked at and writable_ stays true, so Save will replace whatever file is there.
IniFile IniFile::FromText(std::string path, std::string_view text)
{
    IniFile ini;
    ini.path_ = std::move(path);
    ini.SetText(text);
    return ini;
}

void IniFile::SetText(std::string_view data)
{
    lines_.clear();
    // Not part of the first line, or a "[Data]" behind it would be no section.
    bom_ = data.starts_with(Utf8Bom);
    if (bom_) data.remove_prefix(Utf8Bom.size());
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t stop = data.find_first_of("\r\n", start);
        if (stop == std::string::npos) {
            lines_.push_back({std::string(data.substr(start)), ""});
            break;
        }
        // "\r\n" counts as one end; a lone "\r" or "\n" is an end of its own. "a\r\nb" becomes "a"
        // with "\r\n" and "b" with an empty end.
        std::size_t endLength = data[stop] == '\r' && stop + 1 < data.size() && data[stop + 1] == '\n' ? 2 : 1;
        lines_.push_back({std::string(data.substr(start, stop - start)), std::string(data.substr(stop, endLength))});
        start = stop + endLength;
    }
}

std::string IniFile::Text() const
{
    std::string data(bom_ ? Utf8Bom : std::string_view());
    for (const Line& line : lines_) {
        data += line.text;
        data += line.end;
    }
    return data;
}

IniFile::Place IniFile::Find(std::string_view section, std::string_view key) const
{
    Place place;
    std::ptrdiff_t count = std::ptrdiff_t(lines_.size());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::string& text = lines_[std::size_t(i)].text;
        if (auto name = SectionName(text)) {
            // The next header ends the search whatever its name, so keys under a repeated section
            // of the same name are not found.
            if (place.section >= 0) break;  // the first matching section is the one
            if (SameName(*name, section)) place.section = i;
            continue;
        }
        if (place.section < 0) continue;
        std::size_t equals = KeyEquals(text);
        if (equals == std::string::npos) continue;
        // Set for any key line, matching or not, so that a new key lands before the blank lines
        // and comments that close the section.
        place.lastKey = i;
        if (place.key < 0 && SameName(Trim(std::string_view(text).substr(0, equals)), key))
            place.key = i;
    }
    return place;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const
{
    Place place = Find(section, key);
    if (place.key < 0) {
        std::string_view d = def.substr(0, MaxStringLength);
        return std::string(d);
    }
    const std::string& text = lines_[std::size_t(place.key)].text;
    // KeyEquals cannot give npos here: Find sets key only on lines where it found a "=".
    return ValueOf(text, KeyEquals(text));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    return ParseInteger(ReadString(section, key, "")).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Text that is no integer, such as "true", gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view given)
{
    // A line break in a value would cut the file's line in two and put what
    // follows it under another key or section: it is stored as a blank.
    std::string value(given);
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';

    Place place = Find(section, key);
    if (place.key >= 0) {
        Line& line = lines_[std::size_t(place.key)];
        // Keeps the key as spelled and everything up to the "="; the line's end is untouched.
        // Writing "new" over "Key = old" gives "Key =new".
        line.text.resize(KeyEquals(line.text) + 1);
        line.text += value;
    } else {
        Line added{std::string(key) + "=" + std::string(value), std::string(NewLineEnd)};
        if (place.section >= 0) {
            // A section without keys takes the new line right below its header.
            std::size_t after = std::size_t(place.lastKey >= 0 ? place.lastKey : place.section);
            // Without this, a last line lacking an end would run together with the new one: "[A]"
            // and "k=v" would be saved as "[A]k=v".
            if (lines_[after].end.empty()) lines_[after].end = NewLineEnd;
            lines_.insert(lines_.begin() + std::ptrdiff_t(after) + 1, std::move(added));
        } else {
            if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = NewLineEnd;
            lines_.push_back({"[" + std::string(section) + "]", std::string(NewLineEnd)});
            lines_.push_back(std::move(added));
        }
    }
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    // Every line of the key goes: a second one would otherwise be read in its place.
    for (Place place = Find(section, key); place.key >= 0; place = Find(section, key))
        lines_.erase(lines_.begin() + place.key);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// writable_ is tested first, so ReplaceFile is not called for a file that could not be read.
bool IniFile::Save() const { return writable_ && ReplaceFile(path_, Text()); }

}  // namespace quillor
