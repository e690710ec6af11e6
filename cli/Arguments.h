// The command line of quillor-gen, parsed by hand: "--name value" and
// "--name=value" both work; anything else is refused with a one-line reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

namespace quillor {

enum class Encoding { Utf8, Cp1252 };

// What own texts may come to in all unless --own-texts-limit says more: the
// engine needs some six bytes of memory for each byte of them.
inline constexpr std::uint32_t DefaultOwnTextsLimitMiB = 256;
inline constexpr std::uint32_t MaxOwnTextsLimitMiB = 4095;  // the engine's own bound

// The run options default to what the window starts with when there is no
// settings file.
struct GenOptions {
    int Degree = Settings{}.Degree;
    std::string Length = Settings{}.MaxLength;  // read like the length field, by ReadMaxLength
    std::optional<std::uint32_t> Seed;          // none: the clock
    bool Period = Settings{}.EndWithPoint;         // EndWithPoint
    bool CaseSensitive = Settings{}.CaseSensitive;  // CaseSensFlag
    std::optional<std::string> Texts;
    std::vector<std::string> OwnTexts;  // files or folders, in the order given
    std::uint32_t OwnTextsLimitMiB = DefaultOwnTextsLimitMiB;  // their files' sizes in all
    Encoding OutputEncoding = Encoding::Utf8;
    std::optional<std::string> OutputFile;  // the text into this file, replaced as a whole, instead of standard output
    bool Stats = false;
    bool LineSearch = false;  // the reference search instead of the index
    // The views of the method instead of the text alone.
    std::optional<std::string> OriginFile;  // the text, and where each character came from into this file
    bool AllDegrees = false;                // a sample of every degree from one seed
    bool Entropy = false;                   // the information per character of the texts
    bool operator==(const GenOptions&) const = default;
};

struct ParsedArguments {
    enum class Outcome { Run, Help, Version, Error };
    Outcome Result = Outcome::Run;
    GenOptions Options;
    std::string Error;  // English, one line, for Outcome::Error
};

// args without the program name
ParsedArguments ParseArguments(const std::vector<std::string>& args);

std::string UsageText();

// An argument in single quotes for a message, its control characters written
// as escapes, so that the message stays one line whatever was typed.
std::string Quoted(std::string_view s);

}  // namespace quillor
