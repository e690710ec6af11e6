/*
 * Checks the conversion from Windows-1252 to UTF-8 and the appending of a text in each of its
 * output forms. Both tests walk through a table of literal bytes, so the expected values do not
 * come from the code under test. The first test also repeats its cases into longer inputs, and the
 * second starts from a buffer that already holds text.
 */
#include <gtest/gtest.h>

#include "cli/Cp1252Utf8.h"

namespace quillor {
namespace {

TEST(Cp1252ToUtf8, ConvertsEveryKindOfByte)
{
    struct Case {
        const char* name;
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII passes through", "Abc 1,.\x01\x7F", "Abc 1,.\x01\x7F"},
        {"umlauts and sharp s", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F"},
        {"euro sign from the 0x80 row", "\x80", "\xE2\x82\xAC"},
        {"German quotes", "\x84Ja\x93", "\xE2\x80\x9EJa\xE2\x80\x9C"},
        {"dashes and ellipsis", "\x96\x97\x85", "\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6"},
        {"two-byte letters of the 0x80 row", "\x8A\x9F\x83", "\xC5\xA0\xC5\xB8\xC6\x92"},
        {"undefined codes stay C1 controls", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"Latin-1 range", "\xA0\xA9\xFF", "\xC2\xA0\xC2\xA9\xC3\xBF"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.name;
        // A long text takes another way through the conversion than a word.
        std::string text, utf8;
        // Forty copies turn the one-byte euro sign into 40 bytes in and 120 bytes out; the empty
        // case stays empty.
        for (int i = 0; i < 40; ++i) {
            text += c.cp1252;
            utf8 += c.utf8;
        }
        EXPECT_EQ(Cp1252ToUtf8(text), utf8) << c.name << ", long";
    }
}

TEST(AppendInForm, EachFormWithItsCharactersAndLineEnds)
{
    // The two line feeds at the end show that in the CR LF form each one gets its own carriage
    // return.
    const std::string text = "\x84Gr\xFC\xDF\x93 \x80\nzwei\n\n";
    struct Case {
        TextForm form;
        std::string bytes;
    };
    const Case cases[] = {
        {TextForm::Utf8, "\xE2\x80\x9EGr\xC3\xBC\xC3\x9F\xE2\x80\x9C \xE2\x82\xAC\nzwei\n\n"},
        {TextForm::Cp1252, text},
        {TextForm::Cp1252CrLf, "\x84Gr\xFC\xDF\x93 \x80\r\nzwei\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // The buffer is not empty at the start, so a call that replaced its content instead of
        // appending would fail.
        std::string out = "vorher ";
        AppendInForm(out, text, c.form);
        EXPECT_EQ(out, "vorher " + c.bytes) << static_cast<int>(c.form);
    }
}

}  // namespace
}  // namespace quillor
