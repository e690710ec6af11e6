// The border between the engine's Windows-1252 bytes and Qt's text.
#include <gtest/gtest.h>

#include "ui/common/Cp1252.h"

using namespace quillor;

TEST(Cp1252, EveryByteComesBackFromItsCharacter)
{
    // The counter is an int because a char cannot reach 256, so the loop's condition would never
    // turn false.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // The string is built by length, so byte 0 counts as one character and not as an empty
        // string.
        EXPECT_EQ(ToCp1252(QString(FromCp1252(byte))), std::string(1, byte)) << "byte " << b;
    }
}

TEST(Cp1252, GermanAndTheHighRowMapAsTheCodePageSays)
{
    const struct {
        char byte;
        // Byte 0x81 stands for a code with no printable character: it maps to the control
        // character of the same number.
        char16_t unicode;
    } cases[] = {
        {'\xE4', u'ä'}, {'\xF6', u'ö'}, {'\xFC', u'ü'}, {'\xDF', u'ß'}, {'\xC4', u'Ä'},
        {'\x80', u'€'}, {'\x84', u'„'}, {'\x93', u'“'}, {'\x96', u'–'}, {'\x81', u'\u0081'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromCp1252(c.byte).unicode(), c.unicode);
        EXPECT_EQ(ToCp1252(QString(QChar(c.unicode))), std::string(1, c.byte));
    }
}

TEST(Cp1252, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1252(QStringLiteral("a\u0101b\u4E2Dc")), "a?b?c");
    // The literal is split because a hex escape takes in every hex digit after it, and "e" is one.
    EXPECT_EQ(FromCp1252(std::string_view("Gr\xF6\xDF" "e")), QStringLiteral("Größe"));
}
