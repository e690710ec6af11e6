// The base text check on texts small enough to see every window: sound ones
// pass, and each kind of damage the shipped texts were mended of is caught,
// named by its context and its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/support/EngineFixtures.h"
#include "tests/support/EngineTestPeer.h"
#include "tests/support/FakeHost.h"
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
        // The traps a damage makes as well have a test of their own.
        auto findings = CheckTexts(AsList(texts));
        std::erase_if(findings, [](const Finding& f) { return f.kind == FindingKind::Trap || f.kind == FindingKind::WideTrap; });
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

// A phrase twice in one window that no other text has, its words standing again
// in the next line with other words behind them: each search meets the first
// occurrence in the window again, though no context of it has one successor
// alone. Each is named at the place of its first context, as a trap from the
// degree on where the engine repeats it. "Sonnenenergie" and "beschienenen"
// far apart in one text trap as well, and are told as a note.
struct Trap {
    const char* name;
    std::function<void(Texts&)> apply;
    FindingKind kind;
    int text, line;
    std::set<int> degrees;  // with traps, alike in both case modes
    std::string sampleContext;  // at the highest of them
    std::string sampleRepeats;
    std::vector<int> trapLines;
};

const std::vector<Trap>& Traps()
{
    static const std::vector<Trap> traps = {
        {"kurz, kurz, kurz, und",
         [](Texts& t) {
             t[3].insert(t[3].begin() + 1, {B + " kurz, kurz, kurz, und " + C, D + " kurz, kurz, lang, kurz " + A});
         },
         FindingKind::Trap, 4, 2, Degrees(9, 12), " kurz, kurz", ", kurz", {}},
        {"Junge und Junge, Junge und M\xE4" "dchen",
         [](Texts& t) {
             t[0].insert(t[0].begin() + 2, {A + " Junge und Junge, Junge und M\xE4" "dchen " + B, C + " Junge und Alte " + D});
         },
         FindingKind::Trap, 1, 3, Degrees(5, 12), " Junge und ", "Junge, Junge und ", {}},
        {"a word ending one line and standing again in the next",
         [](Texts& t) {
             t[1].insert(t[1].begin() + 1, {A + " niemand lief f\xFCr die Zuschauer", "lief. Es gab fast keine Zuschauer. " + B});
         },
         FindingKind::Trap, 2, 2, Degrees(4, 12), "e Zuschauer", " lief. Es gab fast keine Zuschauer", {3}},
        {"two words far apart in one text",
         [](Texts& t) {
             t[2].insert(t[2].begin() + 1, C + " Sonnenenergie " + A);
             t[2].insert(t[2].begin() + 4, B + " beschienenen " + D);
             t[0].insert(t[0].begin() + 1, A + " keinen beneidet Annenes Benenung " + B);
         },
         FindingKind::WideTrap, 3, 2, Degrees(6, 6), "nenen", "en", {5}},
        // The short line of a damage below, at degree 3: " G" is first met at the
        // line's start in the look-ahead of the line before, "r\xFC" only in its own window.
        {"a short line", [](Texts& t) { t[1].insert(t[1].begin() + 2, "Gr\xFC\xDF Gott"); }, FindingKind::Trap, 2, 2,
         Degrees(3, 3), " G", "r\xFC\xDF G", {}},
    };
    return traps;
}

TEST(TextCheck, CatchesAPhraseThatTrapsTheSearchInItsWindow)
{
    for (const auto& trap : Traps()) {
        SCOPED_TRACE(trap.name);
        Texts texts = SoundTexts();
        trap.apply(texts);
        const auto findings = CheckTexts(AsList(texts));
        std::vector<Finding> traps;
        for (const auto& f : findings)
            if (f.kind == FindingKind::Trap || f.kind == FindingKind::WideTrap) traps.push_back(f);
        for (bool caseSensitive : {true, false}) EXPECT_EQ(DegreesWith(traps, caseSensitive), trap.degrees);
        for (const auto& f : traps) {
            EXPECT_EQ(f.kind, trap.kind) << Describe(f);
            EXPECT_EQ(f.text, trap.text) << Describe(f);
            EXPECT_EQ(f.line, trap.line) << Describe(f);
            EXPECT_EQ(Fails(f), trap.kind == FindingKind::Trap);
        }
        // Where it traps, nothing else is found: its contexts have several successors.
        for (const auto& f : findings) {
            if (trap.degrees.contains(f.degree)) {
                EXPECT_EQ(f.kind, trap.kind) << Describe(f);
            }
        }
        const auto sample = std::find_if(traps.begin(), traps.end(), [&](const Finding& f) {
            return f.degree == *trap.degrees.rbegin() && f.context == trap.sampleContext;
        });
        ASSERT_NE(sample, traps.end());
        EXPECT_EQ(sample->repeats, trap.sampleRepeats);
        EXPECT_EQ(sample->trapLines, trap.trapLines);
    }
}

// The check follows the engine's search: on each fixture the engine, given the
// trap's context, writes what the check says it repeats, whatever its draws.
TEST(TextCheck, ATrapIsWhatTheEngineRepeats)
{
    for (const auto& trap : Traps()) {
        SCOPED_TRACE(trap.name);
        Texts texts = SoundTexts();
        trap.apply(texts);
        TempDir dir;
        WriteTexts(dir.Path().string(), texts);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            quillor::testing::FakeHost host;
            Engine engine(host);
            host.engine = &engine;
            host.maxTurns = 1'000'000;
            auto peer = Peer(engine);
            for (int i = 1; i <= 4; ++i) ASSERT_TRUE(peer.BaseFile(i).Open(BaseTextPaths(dir.Path().string())[i - 1]));
            peer.RunState() = rsRunning;
            peer.Rng().SetSeed(seed);
            std::string context = trap.sampleContext, written;
            for (std::size_t i = 0; i < 5 * trap.sampleRepeats.size(); ++i) {
                const std::optional<char> next = peer.FindNextChar(context);
                ASSERT_TRUE(next);
                written += *next;
                context = context.substr(1) + *next;
            }
            std::string expected;
            for (int i = 0; i < 5; ++i) expected += trap.sampleRepeats;
            EXPECT_EQ(written, expected) << "seed " << seed;
        }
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

TEST(CheckBaseTexts, ATrapFailsTheTextsAndOneFarApartIsANote)
{
    TempDir dir;
    for (const auto& [trap, status, shown] :
         {std::tuple{0, 1, "degree 12, case told apart: trap \" kurz, kurz\" (text 4, line 2): in no other text"},
          std::tuple{3, 0, "note: degree 6, case told apart: trap \"nenen\" (text 3, line 2, and line 5)"}}) {
        Texts texts = SoundTexts();
        Traps()[trap].apply(texts);
        WriteTexts(dir.Path().string(), texts);
        const auto run = RunCommand({dir.Path().string()});
        EXPECT_EQ(run.status, status) << run.out;
        EXPECT_EQ(Lines(run.out, shown), 1u) << run.out;
    }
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
