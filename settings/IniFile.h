// The settings file: an INI reader and writer with the results of the Windows
// private-profile functions, which is what the settings file was always written
// and read with. Text is bytes (Windows-1252); no Qt here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillor {

// The whole file is kept in memory as lines. Reads look at that copy; every write
// replaces the file on disk at once and atomically (temporary file beside it,
// fsync, rename), so the old file or the new one is there, whole, whatever happens.
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }

    // Missing key: def. Present but empty: "". Blanks around the value and one pair
    // of enclosing quotes are removed; at most 2047 characters come back.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal with optional sign, or "$", "x", "X", "0x", "0X" and hex digits taken
    // as a 32-bit pattern; anything else (or out of range) gives def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // false: the file could not be written; it is then left as it was, and so is
    // this object's copy.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    static constexpr std::size_t MaxStringLength = 2047;

private:
    struct Line {
        std::string text;
        std::string end;  // "\r\n", "\n", "\r", or "" for a last line without one
    };

    struct Place {
        std::ptrdiff_t section = -1;   // line of the first matching section header
        std::ptrdiff_t lastKey = -1;   // last key line of that section
        std::ptrdiff_t key = -1;       // first line of the key in that section
    };

    Place Find(std::string_view section, std::string_view key) const;
    bool Store(const std::vector<Line>& lines) const;

    std::string path_;
    std::vector<Line> lines_;
    // An existing file we could not read (or a directory in its place) must not be
    // replaced by a file holding only our keys.
    bool writable_ = true;
};

}  // namespace quillor
