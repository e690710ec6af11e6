// The engine's text is Windows-1252; a terminal wants UTF-8, and a text file
// of its own either. Plain C++, so that quillor-gen needs no Qt for it; the
// window saves its text through it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillor {

// The five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the C1 control of the same number, as in the window.
std::string Cp1252ToUtf8(std::string_view bytes);
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

// How the engine's text goes out: as UTF-8, or as its own bytes; a text file in
// Windows-1252 ends its lines with CR LF, as the editors of that code page expect.
enum class TextForm { Utf8, Cp1252, Cp1252CrLf };
void AppendInForm(std::string& out, std::string_view cp1252, TextForm form);

// What one byte of the engine's text becomes in a form: one to three bytes.
// Four bytes in all, so that it is copied in one move (the fourth byte written
// is garbage that the next one overwrites: the target has room for it).
struct ByteCode {
    char bytes[3];
    std::uint8_t length;
};
static_assert(sizeof(ByteCode) == 4);
using ByteCodes = std::array<ByteCode, 256>;
const ByteCodes& CodesOf(TextForm form);

}  // namespace quillor
