#include <gtest/gtest.h>

#include <sys/stat.h>

#include "owntexts.h"
#include "support.h"

namespace quillor::testing {
namespace {

TEST(OwnTexts, ConvertedToWindows1252WithCrLf)
{
    struct Case {
        const char* name;
        std::string raw;
        std::string bytes;
        int lines;
    };
    const Case cases[] = {
        {"UTF-8, LF", "Gr\xC3\xBC\xC3\x9F" "e\nzwei\n", "Gr\xFC\xDF" "e\r\nzwei\r\n", 2},
        {"UTF-8 with BOM", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\n", "Gr\xFC\xDF" "e\r\n", 1},
        {"CR LF and a lone CR", "eins\r\nzwei\rdrei\n", "eins\r\nzwei\r\ndrei\r\n", 3},
        {"empty lines kept", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n", 4},
        {"last line without its end", "a\nb", "a\r\nb\r\n", 2},
        {"not UTF-8: read as Windows-1252", "Gr\xFC\xDF" "e \x80\r\n", "Gr\xFC\xDF" "e \x80\r\n", 1},
        {"an overlong form is not UTF-8", "\xC0\xAF\n", "\xC0\xAF\r\n", 1},
        {"tabs become blanks", "a\tb\n", "a b\r\n", 1},
        {"@ is an ordinary character", "mail@home\n", "mail@home\r\n", 1},
        {"typographic characters Windows-1252 has", "\xE2\x80\x9E" "Ja\xE2\x80\x9C\xE2\x80\xA6\n",
         "\x84Ja\x93\x85\r\n", 1},
        {"an empty file", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnText t;
        std::string error;
        ASSERT_TRUE(ConvertOwnText("t.txt", c.raw, t, error)) << error;
        EXPECT_EQ(t.Bytes, c.bytes);
        EXPECT_EQ(t.LineCount, c.lines);
        EXPECT_EQ(t.Name, "t.txt");
    }
}

TEST(OwnTexts, CharacterWindows1252LacksIsRefusedWithItsPlace)
{
    struct Case {
        std::string raw;
        std::string error;
    };
    const Case cases[] = {
        {"eins\nzw\xE2\x86\x92i\n", "poem.txt:2:3: character U+2192 does not exist in Windows-1252; change it in the text"},
        {"\xC3\xA4\xF0\x9F\x98\x80\n", "poem.txt:1:2: character U+1F600 does not exist in Windows-1252; change it in the text"},
        {"a\r\nb\r\nc\x1A", "poem.txt:3:2: character U+001A (it would end the text there); change it in the text"},
        {std::string(70000, 'x'), "poem.txt:1:65536: line longer than 65535 characters, not taken as a text"},
    };
    for (const Case& c : cases) {
        OwnText t;
        std::string error;
        EXPECT_FALSE(ConvertOwnText("poem.txt", c.raw, t, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(OwnTexts, OnlyRegularFilesAreRead)
{
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "Zeile\n");
    ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    OwnText t;
    std::string error;
    EXPECT_TRUE(LoadOwnText(dir.File("a.txt"), t, error)) << error;
    EXPECT_EQ(t.Bytes, "Zeile\r\n");
    EXPECT_FALSE(LoadOwnText(dir.File("fifo.txt"), t, error)) << "a FIFO must not block";
    EXPECT_EQ(error, dir.File("fifo.txt") + ": not a regular file");
    EXPECT_FALSE(LoadOwnText(dir.Path(), t, error));
    EXPECT_FALSE(LoadOwnText(dir.File("missing.txt"), t, error));
    EXPECT_EQ(error, dir.File("missing.txt") + ": No such file or directory");
}

TEST(OwnTexts, TooSmallForADegreeAndTheOpeningsReach)
{
    struct Case {
        const char* name;
        std::string raw;
        int order;
        std::string problem;
        int skipRange;
    };
    const Case cases[] = {
        {"a long line last", "kurz\n\nzwölf Zeichen\n", 12, "", 2},
        {"the last long line early", "dreizehn Zeichen\nab\n\nc\n", 12, "", 0},
        {"too short for the degree", "ab\nabc\n", 3, "t.txt: degree 3 needs a line of more than 3 characters, and the longest has 3", 0},
        {"long enough", "ab\nabc\n", 2, "", 1},
        {"no degree: any line", "ab\n", -1, "", 0},
        {"empty", "", 2, "t.txt: there is no text in it", 0},
        {"empty lines only", "\n\n", -1, "t.txt: there is no text in it", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnText t;
        std::string error;
        ASSERT_TRUE(ConvertOwnText("t.txt", c.raw, t, error));
        EXPECT_EQ(OwnTextTooSmall(t, c.order), c.problem);
        if (c.problem.empty()) {
            EXPECT_EQ(OwnTextSkipRange(t, c.order), c.skipRange);
        }
    }
}

}  // namespace
}  // namespace quillor::testing
