/*
 * Turns Windows-1252 bytes into UTF-8, or into their own bytes with or without CR LF line ends.
 * One table of 256 codes per form is worked out at compile time, and longer texts are copied
 * through it. Short UTF-8 pieces are encoded directly instead, so the same encoding stands twice,
 * in CodeOf and in AppendCp1252AsUtf8, and a change to one must be made in the other.
 */
#include "Cp1252Utf8.h"

#include <cstring>

#include "codepage.h"

namespace quillor {

namespace {

constexpr ByteCode CodeOf(unsigned char byte, TextForm form)
{
    if (form == TextForm::Cp1252CrLf && byte == '\n') return {{'\r', '\n', 0}, 2};
    if (form != TextForm::Utf8) return {{static_cast<char>(byte), 0, 0}, 1};
    const char16_t u = Cp1252ToUnicode(static_cast<char>(byte));
    if (u < 0x80) return {{static_cast<char>(u), 0, 0}, 1};
    if (u < 0x800) return {{static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0}, 2};
    // The euro sign, byte 0x80, is U+20AC: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
    return {{static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
             static_cast<char>(0x80 | (u & 0x3F))},
            3};
}

constexpr ByteCodes MakeCodes(TextForm form)
{
    ByteCodes codes{};
    for (unsigned b = 0; b < codes.size(); ++b) codes[b] = CodeOf(static_cast<unsigned char>(b), form);
    return codes;
}

constexpr ByteCodes Utf8Codes = MakeCodes(TextForm::Utf8);
constexpr ByteCodes Cp1252Codes = MakeCodes(TextForm::Cp1252);
constexpr ByteCodes Cp1252CrLfCodes = MakeCodes(TextForm::Cp1252CrLf);

}  // namespace

// The tables live as long as the program, so a caller may keep the reference.
const ByteCodes& CodesOf(TextForm form)
{
    switch (form) {
    case TextForm::Utf8: return Utf8Codes;
    case TextForm::Cp1252: return Cp1252Codes;
    case TextForm::Cp1252CrLf: break;
    }
    return Cp1252CrLfCodes;
}

namespace {

// A long text through the table, in one move per byte.
void AppendCodes(std::string& out, std::string_view cp1252, const ByteCodes& codes)
{
    // In pieces, so that a long text never needs room for three times itself.
    constexpr std::size_t Piece = 16 * 1024;
    for (std::size_t at = 0; at < cp1252.size(); at += Piece) {
        const std::string_view piece = cp1252.substr(at, Piece);
        const std::size_t size = out.size();
        // Three bytes is the longest code. The one byte more is for the last memcpy, which writes
        // four bytes but moves on by three at most; the resize after the loop cuts off what was
        // not used.
        out.resize(size + piece.size() * 3 + 1);
        char* to = out.data() + size;
        for (const char c : piece) {
            const ByteCode& code = codes[static_cast<unsigned char>(c)];
            std::memcpy(to, &code, sizeof code);
            to += code.length;
        }
        out.resize(static_cast<std::size_t>(to - out.data()));
    }
}

}  // namespace

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes)
{
    // A character or a word: making room first would cost more than it saves.
    if (bytes.size() > 32) return AppendCodes(out, bytes, Utf8Codes);
    for (const char c : bytes) {
        const char16_t u = Cp1252ToUnicode(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
}

void AppendInForm(std::string& out, std::string_view cp1252, TextForm form)
{
    // UTF-8 goes through the function that picks between table and direct encoding by length;
    // plain Windows-1252 needs no table at all.
    switch (form) {
    case TextForm::Utf8: return AppendCp1252AsUtf8(out, cp1252);
    case TextForm::Cp1252: out += cp1252; return;
    case TextForm::Cp1252CrLf: return AppendCodes(out, cp1252, Cp1252CrLfCodes);
    }
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    AppendCp1252AsUtf8(out, bytes);
    return out;
}

}  // namespace quillor
