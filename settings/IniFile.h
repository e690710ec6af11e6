// The settings file: an INI reader and writer with the results of the Windows
// private-profile functions, which is what the settings file was always written
// and read with. Text is bytes (Windows-1252); no Qt here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillor {

// The whole file is kept in memory as lines. Reads and writes work on that copy;
// Save puts every write made so far into the file in one replace (temporary
// file beside it, fsync, rename), so that the old file or the new one is there,
// whole, whatever happens.
class IniFile {
public:
    explicit IniFile(std::string path);
    // As if the file at path held text, without reading it.
    static IniFile FromText(std::string path, std::string_view text);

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

    // A key's value is replaced where it stands; a missing key goes after the last
    // key of its section, a missing section at the end. Line breaks in a value
    // are stored as blanks, so that it stays on its line.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Takes every line of the key out of its section, as the profile functions
    // do when given no value.
    void DeleteKey(std::string_view section, std::string_view key);

    // false: the file could not be written and is as it was; the writes are
    // still here for another try.
    bool Save() const;
    // The file's bytes as Save writes them.
    std::string Text() const;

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

    IniFile() = default;
    void SetText(std::string_view data);
    Place Find(std::string_view section, std::string_view key) const;

    std::string path_;
    std::vector<Line> lines_;
    bool bom_ = false;  // the file begins with a UTF-8 byte-order mark, kept on write
    // An existing file we could not read (or a directory in its place) must not be
    // replaced by a file holding only our keys.
    bool writable_ = true;
};

}  // namespace quillor
