#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine_peer.h"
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
        EXPECT_EQ(t.LineCount(), c.lines);
        EXPECT_EQ(t.Name, "t.txt");
    }
}

TEST(OwnTexts, CharacterWindows1252LacksIsRefusedWithItsPlace)
{
    using Kind = OwnTextRefusal::Kind;
    struct Case {
        std::string raw;
        std::string error;
        OwnTextRefusal refusal;
    };
    const Case cases[] = {
        {"eins\nzw\xE2\x86\x92i\n", "poem.txt:2:3: character U+2192 does not exist in Windows-1252; change it in the text",
         {Kind::Character, 2, 3, 0x2192}},
        {"\xC3\xA4\xF0\x9F\x98\x80\n", "poem.txt:1:2: character U+1F600 does not exist in Windows-1252; change it in the text",
         {Kind::Character, 1, 2, 0x1F600}},
        {"a\r\nb\r\nc\x1A", "poem.txt:3:2: character U+001A (it would end the text there); change it in the text",
         {Kind::Character, 3, 2, 0x1A}},
        {std::string(70000, 'x'), "poem.txt:1:65536: line longer than 65535 characters, not taken as a text",
         {Kind::LongLine, 1, 65536, 0}},
    };
    for (const Case& c : cases) {
        OwnText t;
        std::string error;
        OwnTextRefusal refusal;
        EXPECT_FALSE(ConvertOwnText("poem.txt", c.raw, t, error, &refusal));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(refusal.What, c.refusal.What);
        EXPECT_EQ(refusal.Line, c.refusal.Line);
        EXPECT_EQ(refusal.Column, c.refusal.Column);
        EXPECT_EQ(refusal.CodePoint, c.refusal.CodePoint);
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
            EXPECT_EQ(OwnTextSkipRange(t.LineLengths, c.order), c.skipRange);
        }
    }
}

std::vector<OwnText> Own(const std::vector<std::string>& raws)
{
    std::vector<OwnText> texts;
    for (std::size_t i = 0; i < raws.size(); ++i) {
        OwnText t;
        std::string error;
        EXPECT_TRUE(ConvertOwnText("own" + std::to_string(i + 1) + ".txt", raws[i], t, error)) << error;
        texts.push_back(t);
    }
    return texts;
}

class OwnTextRun : public EngineTest {
protected:
    void Use(const std::vector<std::string>& raws)
    {
        std::string error;
        ASSERT_TRUE(engine.UseOwnTexts(Own(raws), error)) << error;
    }
    void Run(int degree, int length, std::uint32_t seed)
    {
        engine.FormShow(seed);
        host.degreeIndex = degree;
        host.maxLengthText = std::to_string(length);
        ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    }
};

// The rotation over k texts: with three or more each next text differs from the
// current and the previous one, two alternate, one stays without a draw; four
// own texts are drawn exactly like the four shipped ones.
TEST_F(OwnTextRun, RotationByTheNumberOfTexts)
{
    FakeHost shippedHost;
    Engine shipped(shippedHost);
    for (std::size_t k : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(std::to_string(k) + " texts");
        Use(std::vector<std::string>(k, "eine Zeile\n"));
        EXPECT_EQ(Peer(engine).TextCount(), k);
        auto p = Peer(engine);
        p.Rng().SetSeed(99);
        p.CurText() = TextNumber(1);
        p.PrevText() = TextNumber();
        auto q = Peer(shipped);
        q.Rng().SetSeed(99);
        q.CurText() = TextNumber(1);
        q.PrevText() = TextNumber();
        std::vector<int> seen(k + 1, 0);
        for (int step = 0; step < 200; ++step) {
            const TextNumber cur = Peer(engine).CurText(), prev = Peer(engine).PrevText();
            p.NextBaseText();
            ++seen[Peer(engine).CurText().Number()];
            if (k == 1) {
                EXPECT_EQ(Peer(engine).CurText(), TextNumber(1));
                continue;
            }
            EXPECT_NE(Peer(engine).CurText(), cur);
            if (k >= 3) {
                EXPECT_NE(Peer(engine).CurText(), prev);
            }
            if (k == 4) {
                q.NextBaseText();
                EXPECT_EQ(Peer(engine).CurText(), Peer(shipped).CurText());
                EXPECT_EQ(Peer(engine).Rng().Seed(), Peer(shipped).Rng().Seed());
            }
        }
        if (k == 1) {
            EXPECT_EQ(Peer(engine).Rng().Seed(), 99u) << "one text: no draw";
        }
        for (std::size_t i = 1; i <= k; ++i) EXPECT_GT(seen[i], 0) << "text " << i << " is visited";
    }
}

TEST_F(OwnTextRun, AtSignInAnOwnTextIsGenerated)
{
    Use({"post@haus post@haus\n", "an post@haus\n"});
    Run(3, 40, 5);
    EXPECT_NE(host.memo.find('@'), std::string::npos) << host.memo;
    EXPECT_EQ(host.memo.size(), 39u);
    // Behind the capitalised opening, only the texts' own characters.
    for (std::size_t i = 1; i < host.memo.size(); ++i)
        EXPECT_NE(std::string("post@haun ").find(host.memo[i]), std::string::npos) << host.memo;
}

// One text whose only line is searched alone: nothing follows its end.
TEST_F(OwnTextRun, DeadEndInAnOwnTextEndsTheRun)
{
    Use({"abcdefg\n\n"});
    Run(3, 300, 7);
    EXPECT_EQ(host.memo, "Abcdefg");
    EXPECT_TRUE(engine.EndedAtDeadEnd());
    EXPECT_EQ(host.endMessages, 1);
    EXPECT_EQ(host.shownPasses.size(), 1u) << "one counter for one text";
}

// Without the empty line the text joins itself, and the run goes round it.
TEST_F(OwnTextRun, OneTextWithoutItsLastEmptyLineFollowsItself)
{
    Use({"abcdefg\n"});
    Run(3, 30, 7);
    EXPECT_EQ(host.memo, "Abcdefg abcdefg abcdefg abcde");
    EXPECT_FALSE(engine.EndedAtDeadEnd());
}

TEST_F(OwnTextRun, ShippedTextsAgainAfterOwnOnes)
{
    Use({"eins zwei drei\n", "vier fünf\n"});
    EXPECT_TRUE(engine.OwnTextsInUse());
    EXPECT_EQ(engine.TextName(TextNumber(2)), "own2.txt");
    engine.UseShippedTexts();
    EXPECT_FALSE(engine.OwnTextsInUse());
    EXPECT_EQ(Peer(engine).TextCount(), 4u);
    EXPECT_EQ(engine.TextName(TextNumber(3)), "Btxt3.bxt");
}

}  // namespace
}  // namespace quillor::testing
