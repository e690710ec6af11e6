/*
 * Reads a length field's text into an int in one pass: leading blanks, then a sign or a hex prefix
 * but not both, then digits up to the first misfit.
 */
#include "maxlength.h"

#include <cstdint>

namespace quillor {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int ReadMaxLength(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    bool hex = false;
    if (i < text.size()) {
        const char c = text[i];
        if (c == '-' || c == '+') {
            negative = c == '-';
            ++i;
        } else if (c == '$' || c == 'x' || c == 'X') {
            hex = true;
            ++i;
        } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            hex = true;
            i += 2;
        }
    }

    std::uint32_t value = 0;
    bool anyDigit = false;
    // Tested before each further digit, so the product never wraps 32 bits: 214748364 still takes
    // a 9, and the resulting 2147483649 leaves the final cast as -2147483647.
    const std::uint32_t limit = hex ? 0x0FFFFFFFu : 214748364u;
    while (i < text.size()) {
        const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0 || value > limit) break;
        value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
        anyDigit = true;
        ++i;
    }

    // The minus takes effect only when digits reach the text's end: "-12" gives -12, "-12x" gives
    // 12.
    if (i == text.size() && anyDigit && negative) value = 0u - value;
    return static_cast<int>(value);  // modulo 2^32
}

}  // namespace quillor
