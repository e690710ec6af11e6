// The base text check on texts small enough to see every window: sound ones
// pass, and each kind of damage the shipped texts were mended of is caught,
// named by its context and its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <sstream>

#include "support.h"
#include "tools/textcheck/CheckCommand.h"
#include "tools/textcheck/SearchWindows.h"
#include "tools/textcheck/TextCheck.h"

namespace quillor::textcheck {
namespace {

using quillor::testing::CrLfLines;
using quillor::testing::TempDir;
using quillor::testing::WriteBytes;

using Texts = std::array<TextLines, 4>;

// Five words of at least eleven letters, each begun by a letter of its own and
// without a doubled letter (whose first occurrence would always be followed by
// itself). Every word is followed by several others, and "Morgenstern", the
// last word of text 3, only by "Regenwolken", "Winterabend" and "Fruehlingstag"
// (the starts of the texts rotated to).
const std::string A = "Regenwolken", B = "Winterabend", C = "Herbstnebel", D = "Fruehlingstag", E = "Morgenstern";

Texts SoundTexts()
{
    return {{
        {A + " " + B, C + " " + D, E + " " + A, A + " " + C, B + " " + D, ""},
        {B + " " + A, D + " " + C, B + " " + C, A + " " + D, ""},
        {C + " " + A, D + " " + B, C + " " + B, D + " " + E, ""},
        {D + " " + A, B + " " + C, D + " " + B, A + " " + C, ""},
    }};
}

std::vector<TextLines> AsList(const Texts& texts) { return {texts.begin(), texts.end()}; }

// The texts as the engine reads them: Btxt1..4.bxt, CR LF, in a folder.
void WriteTexts(const std::string& folder, const Texts& texts)
{
    for (int i = 0; i < 4; ++i) WriteBytes(BaseTextPaths(folder)[i], CrLfLines(texts[i]));
}

std::set<int> DegreesWith(const std::vector<Finding>& findings, bool caseSensitive)
{
    std::set<int> degrees;
    for (const auto& f : findings)
        if (f.caseSensitive == caseSensitive) degrees.insert(f.degree);
    return degrees;
}

std::set<int> Degrees(int from, int to)
{
    std::set<int> degrees;
    for (int d = from; d <= to; ++d) degrees.insert(d);
    return degrees;
}

TEST(TextCheck, SoundTextsPassAtEveryDegreeInBothCaseModes)
{
    TempDir dir;
    WriteTexts(dir.Path().string(), SoundTexts());
    std::string error;
    const auto texts = ReadTexts(BaseTextPaths(dir.Path().string()), error);
    ASSERT_TRUE(texts) << error;
    const auto findings = CheckTexts(*texts);
    for (const auto& f : findings) ADD_FAILURE() << Describe(f);
    EXPECT_TRUE(findings.empty());
}

struct Damage {
    const char* name;
    std::function<void(Texts&)> apply;
    FindingKind kind;
    int text, line;  // where every finding begins
    std::set<int> degrees;  // those with findings, alike in both case modes
    int sampleDegree;
    std::string sampleContext;
    std::string sampleRepeats;  // a circle's
};

TEST(TextCheck, CatchesEachDamageAtTheDegreesItHurtsAndNamesWhereItBegins)
{
    const Damage damages[] = {
        // Nine characters: a window of degree 11 reaches past its end into the line
        // before, and that stretch is nowhere else.
        {"a short line", [](Texts& t) { t[1].insert(t[1].begin() + 2, "Gr\xFC\xDF Gott"); },
         FindingKind::DeadEnd, 2, 2, Degrees(11, 12), 12, "l Gr\xFC\xDF Gott", ""},
        // Text 3's last line then meets lines of other texts read on from mid-way,
        // "Morgenstern Herbstnebel" and "Morgenstern Morgenstern" among them.
        {"a text without the final empty line", [](Texts& t) { t[2].pop_back(); }, FindingKind::DeadEnd, 3, 4,
         Degrees(4, 12), 4, "n M", ""},
        // Every context of the phrase has one successor once the context is longer
        // than "an" and "aus" alone.
        {"an und aus, an und aus",
         [](Texts& t) { t[0].insert(t[0].begin() + 2, A + " an und aus, an und aus, " + B); }, FindingKind::Circle, 1,
         3, Degrees(5, 12), 12, " an und aus", ", an und aus"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        Texts texts = SoundTexts();
        damage.apply(texts);
        const auto findings = CheckTexts(AsList(texts));
        for (bool caseSensitive : {true, false}) EXPECT_EQ(DegreesWith(findings, caseSensitive), damage.degrees);
        for (const auto& f : findings) {
            EXPECT_EQ(f.kind, damage.kind) << Describe(f);
            EXPECT_EQ(f.text, damage.text) << Describe(f);
            EXPECT_EQ(f.line, damage.line) << Describe(f);
        }
        const auto sample = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.degree == damage.sampleDegree && f.context == damage.sampleContext;
        });
        ASSERT_NE(sample, findings.end());
        EXPECT_EQ(sample->repeats, damage.sampleRepeats);
    }
}

TEST(TextCheck, ADeadEndAtAJointNamesBothLines)
{
    Texts texts = SoundTexts();
    texts[2].pop_back();
    const auto findings = CheckDegree(AsList(texts), 4, true);
    const auto joint = std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.context == "n M"; });
    ASSERT_NE(joint, findings.end());
    // "Morgenstern" + " " + "Morgenstern Regenwolken", the third line of text 1.
    EXPECT_EQ(std::make_pair(joint->endText, joint->endLine), std::make_pair(1, 3));
    EXPECT_EQ(Describe(*joint), "degree 4, case told apart: dead end \"n M\" (text 3, line 4 into text 1, line 3): "
                                "nothing follows it in whole passes, its search never ends");
}

TEST(TextCheck, IgnoringCaseFoldsOnlyAToZ)
{
    // Case ignored, every "kuck" is the first of its window and followed by "u":
    // "Kuckuck" turns into "Kuckuckuck..." at degree 5. Told apart, "kuck" is
    // followed by the blank.
    Texts texts = SoundTexts();
    texts[3].insert(texts[3].begin() + 1, B + " Kuckuck " + C);
    EXPECT_TRUE(CheckDegree(AsList(texts), 5, true).empty());
    const auto folded = CheckDegree(AsList(texts), 5, false);
    ASSERT_EQ(folded.size(), 1u);
    EXPECT_EQ(folded[0].kind, FindingKind::Circle);
    EXPECT_EQ(folded[0].context, "Kuck");
    EXPECT_EQ(folded[0].repeats, "uck");  // as in the text, not upper-cased

    // "Ä" and "ä" stay apart: "Äpfel" does not answer for "äpfel", so the last
    // line's end, found nowhere else, is a dead end in both modes.
    Texts umlauts = SoundTexts();
    umlauts[0][4] = B + " \xE4pfel";
    umlauts[1].insert(umlauts[1].begin() + 1, A + " \xC4pfel " + C);
    for (bool caseSensitive : {true, false}) {
        const auto findings = CheckDegree(AsList(umlauts), 6, caseSensitive);
        ASSERT_EQ(findings.size(), 1u) << caseSensitive;
        EXPECT_EQ(findings[0].context, "\xE4pfel");
        EXPECT_NE(Describe(findings[0]).find("dead end \"äpfel\""), std::string::npos) << Describe(findings[0]);
    }
}

TEST(TextCheck, WhatOnlyAnAtSignLeadsToIsNeverProduced)
{
    // The engine drops an "@" and searches again, so no run writes "@Ende" and
    // the text's end, which has nothing behind it, is never reached.
    Texts texts = SoundTexts();
    texts[0][4] = B + " @Ende";
    const auto findings = CheckTexts(AsList(texts));
    for (const auto& f : findings) ADD_FAILURE() << Describe(f);

    texts[0][4] = B + " Ende";
    EXPECT_EQ(DegreesWith(CheckTexts(AsList(texts)), true), Degrees(4, 12));
}

TEST(SearchWindows, AreTheEngineWindowsOfLinesAndTextEnds)
{
    // Text 1 ends with an empty line, text 2 without one; text 3 has no line.
    const std::vector<TextLines> texts = {{"eins zwei", "", "drei vier", ""}, {"fuenf", "sechs"}, {"", ""}};
    std::multiset<std::pair<std::string, bool>> windows;
    for (const auto& w : SearchWindows(texts)) windows.insert({WindowText(texts, w, 2), w.wholePass});
    const std::multiset<std::pair<std::string, bool>> expected = {
        // In whole passes:
        {"eins zwei dre", true},  // a line, a blank and n + 1 characters of the next non-empty line
        {"fuenf sec", true},
        {"drei vier", true},  // before the final empty line the last line is searched alone,
        {" fue", true},       // then a blank and the start of the text rotated to, rewound
        {"sechs ein", true},  // without that empty line it is joined with the next text,
        {"sechs", true},      // unless the rotation went to text 3 first, which has no line
        {" ein", true},
        // Only before every text was rewound:
        {"sechs dre", false},  // text 1 read on from mid-way
        {" ein", false},
        {" dre", false},
        {" fue", false},
        {" sec", false},
    };
    EXPECT_EQ(windows, expected);

    // A single text follows itself: once rewound, its last line is joined with its
    // own first line.
    const std::vector<TextLines> one = {{"eins", "zwei"}};
    windows.clear();
    for (const auto& w : SearchWindows(one)) windows.insert({WindowText(one, w, 2), w.wholePass});
    const std::multiset<std::pair<std::string, bool>> alone = {
        {"eins zwe", true}, {"zwei ein", true}, {"zwei", false}, {" ein", false}, {" zwe", false},
    };
    EXPECT_EQ(windows, alone);
}

struct CommandRun {
    int status;
    std::string out, err;
};

CommandRun RunCommand(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunCheckBaseTexts(args, out, err);
    return {status, out.str(), err.str()};
}

std::size_t Lines(const std::string& s, const std::string& containing)
{
    std::size_t count = 0;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) count += line.find(containing) != std::string::npos;
    return count;
}

TEST(CheckBaseTexts, ExitsNonZeroNamingContextAndTextInUtf8)
{
    TempDir dir;
    Texts texts = SoundTexts();
    WriteTexts(dir.Path().string(), texts);
    const auto sound = RunCommand({dir.Path().string()});
    EXPECT_EQ(sound.status, 0) << sound.out;
    EXPECT_NE(sound.out.find("sound"), std::string::npos);

    texts[1].insert(texts[1].begin() + 2, "Gr\xFC\xDF Gott");
    WriteTexts(dir.Path().string(), texts);
    const auto shortLine = RunCommand({dir.Path().string()});
    EXPECT_EQ(shortLine.status, 1);
    EXPECT_EQ(Lines(shortLine.out, "dead end \"l Grüß Gott\" (text 2, line 2 into line 3)"), 2u) << shortLine.out;
}

TEST(CheckBaseTexts, ShowsTheFirstTenOfEachDegreeUnlessAskedForAll)
{
    TempDir dir;
    Texts texts = SoundTexts();
    texts[2].pop_back();
    WriteTexts(dir.Path().string(), texts);
    const std::size_t atTwelve = Lines(RunCommand({"--all", dir.Path().string()}).out, "degree 12, case told apart: dead end");
    ASSERT_GT(atTwelve, 10u);
    const auto brief = RunCommand({dir.Path().string()});
    EXPECT_EQ(brief.status, 1);
    EXPECT_EQ(Lines(brief.out, "degree 12, case told apart: dead end"), 10u);
    EXPECT_EQ(Lines(brief.out, "degree 12, case told apart: " + std::to_string(atTwelve - 10) + " more"), 1u)
        << brief.out;
}

TEST(CheckBaseTexts, MissingTextsAndBadArgumentsAreSaidAndExitTwo)
{
    TempDir dir;
    const auto missing = RunCommand({dir.Path().string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "check_basetexts: cannot open " + dir.Path().string() + "/Btxt1.bxt\n");
    EXPECT_EQ(RunCommand({"--degree", "3"}).status, 2);
    EXPECT_EQ(RunCommand({dir.Path().string(), dir.Path().string()}).status, 2);
}

}  // namespace
}  // namespace quillor::textcheck
