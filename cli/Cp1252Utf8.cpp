#include "Cp1252Utf8.h"

#include "codepage.h"

namespace quillor {

namespace {

void AppendUtf8(std::string& out, char16_t u)
{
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

}  // namespace

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes)
{
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(c));
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    AppendCp1252AsUtf8(out, bytes);
    return out;
}

}  // namespace quillor
