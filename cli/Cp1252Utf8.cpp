#include "Cp1252Utf8.h"

#include <algorithm>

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

void AppendInForm(std::string& out, std::string_view cp1252, TextForm form)
{
    switch (form) {
    case TextForm::Utf8: AppendCp1252AsUtf8(out, cp1252); return;
    case TextForm::Cp1252: out += cp1252; return;
    case TextForm::Cp1252CrLf: break;
    }
    for (std::size_t at = 0; at < cp1252.size();) {
        const std::size_t end = std::min(cp1252.find('\n', at), cp1252.size());
        out.append(cp1252, at, end - at);
        if (end < cp1252.size()) out += "\r\n";
        at = end + 1;
    }
}

}  // namespace quillor
