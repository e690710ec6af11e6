#include <gtest/gtest.h>

#include <string>

#include "maxlength.h"

namespace quillor {
namespace {

struct LengthCase {
    std::string text;
    int expected;
};

TEST(ReadMaxLength, FieldTextsGiveTheirLengths)
{
    const LengthCase cases[] = {
        // The examples of the length field.
        {"", 0},
        {"300", 300},
        {"  300", 300},
        {"300  ", 300},
        {"+300", 300},
        {"-300", -300},
        {"12ab", 12},
        {"-12a", 12},
        {"1e3", 1},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"- 5", 0},
        {"0a", 0},
        {"007", 7},
        {"$FF", 255},
        {"x1F", 31},
        {"0x1F", 31},
        {"$1G", 1},
        {"$", 0},
        {"x", 0},
        {"0x", 0},
        {"-$10", 0},
        {"9999", 9999},
        {"$FFFFFFFF", -1},
        // Further consequences of the scanning rules.
        {"X1f", 31},        // capital X, small hex digits
        {"0X10", 16},
        {"\t5", 0},         // only blanks are skipped, not tabs
        {"   ", 0},         // blanks and no digit
        {"-0", 0},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},  // modulo 2^32
        {"-2147483648", -2147483647 - 1},
        {"9999999999", 999999999},   // the tenth digit is refused, the value kept
        {"-9999999999", 999999999},  // a refused digit drops the sign
        {"$123456789", 0x12345678},  // the ninth hex digit is refused
        {"$FFFFFFFFF", -1},          // refused after eight digits: the bits stay
        {"-5 ", 5},                  // a blank after the number stops the scan early
        {"+-5", 0},
        {"$ff", 255},
    };
    for (const LengthCase& c : cases) EXPECT_EQ(ReadMaxLength(c.text), c.expected) << "text '" << c.text << "'";
}

}  // namespace
}  // namespace quillor
