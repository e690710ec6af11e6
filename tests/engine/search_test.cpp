#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

using Lines = std::vector<std::string>;

int Sum(const Counters& c) { return std::accumulate(c.begin(), c.end(), 0); }

class Search : public EngineTest {
protected:
    Search()
    {
        host.maxTurns = 100'000;  // a search that should have ended long ago fails instead of hanging
        Peer(engine).RunState() = rsRunning;
    }

    // The four readers on fixture texts given as lines.
    void Texts(const std::array<std::vector<std::string>, 4>& texts)
    {
        for (int i = 1; i <= 4; ++i) OpenFixture(i, CrLfLines(texts[i - 1]));
    }

    // The next rotation goes from `from` (with `prev` before it) to `to`.
    void RotateTo(int to, int from, int prev = 0)
    {
        Peer(engine).CurText() = TextNumber(from);
        Peer(engine).PrevText() = TextNumber(prev);
        Peer(engine).Rng().SetSeed(SeedForInt(4, static_cast<std::uint32_t>(to - 1)));
    }
};

const std::vector<std::string> Other = {"nichts davon hier"};

TEST_F(Search, WorkedExamples)
{
    struct Case {
        const char* name;
        std::string context;
        bool caseSensitive;
        std::vector<std::string> lines;
        char expected;
        long steps;
    };
    const std::vector<std::string> town = {"in der Stadt", "wohnen viele Leute", "in der Nacht"};
    // Each text goes on after the lines of a case, so that no case reaches its end.
    const std::vector<std::string> tail = {"und am Tag", "Ende"};
    const Case cases[] = {
        {"1: found in the buffer line", "de", true, town, 'r', 1},
        {"2: followed by the join space", "dt", true, town, ' ', 1},
        {"3: across the join, look-ahead of n+1", "t w", true, town, 'o', 1},
        {"4: ends at the buffer's last character, found in the next step", "oh", true, town, 'n', 2},
        {"5: option off folds a to z", "di", false, {"Die Stadt", "ist gross", "dick"}, 'e', 1},
        {"5: option on tells case apart", "di", true, {"Die Stadt", "ist gross", "dick"}, 'c', 2},
        {"6: option off keeps \xC4 and \xE4 apart", "\xC4u", false, {"H\xE4user und B\xE4ume", "\xC4uglein"}, 'g', 1},
        {"6: \xE4u found as it is", "\xE4u", false, {"H\xE4user und B\xE4ume", "\xC4uglein"}, 's', 1},
        {"whole occurrence in the look-ahead", "wo", true, town, 'h', 1},
        {"empty lines before the look-ahead are skipped", "t w", true, {"in der Stadt", "", "", "wohnen"}, 'o', 1},
        {"the result keeps its case", "xy", false, {"aXYZ", "rest"}, 'Z', 1},
        {"option off folds no bracket into a letter", "[b", false, {"x{b1", "[b2"}, '2', 1},
        {"option off folds no accented letter", "\xE9" "a", false, {"\xC9" "a1", "\xE9" "a2"}, '2', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.end(), tail.begin(), tail.end());
        Texts({Other, lines, Other, Other});
        RotateTo(2, 1);
        host.caseSensitive = c.caseSensitive;
        host.turns = 0;
        host.log.clear();
        EXPECT_EQ(Peer(engine).FindNextChar(c.context), c.expected);
        EXPECT_EQ(host.turns, c.steps) << "search steps, one event turn each";
        EXPECT_EQ(Peer(engine).Hits(), (Counters{0, 1, 0, 0}));
        EXPECT_EQ(host.shownHits, Peer(engine).Hits());
        EXPECT_EQ(Peer(engine).Passes(), (Counters{0, 0, 0, 0}));
        Peer(engine).Hits() = Counters(4, 0);
    }
}

TEST_F(Search, CaseOptionIsReadAtEveryStep)
{
    Texts({Other, {"Die Stadt", "ist gross", "dick", "und mehr"}, Other, Other});
    RotateTo(2, 1);
    host.caseSensitive = true;
    host.At(host.AtTurn(1), [this] { host.caseSensitive = false; });  // the options dialog, during the search
    EXPECT_EQ(Peer(engine).FindNextChar("di"), 'e');
}

TEST_F(Search, HitAfterAWrapGoesToTheTextRotatedTo)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string context;
        char expected;
    };
    const Case cases[] = {
        // The look-ahead line is the text's last line: the wrap comes before the comparison.
        {"look-ahead was the last line", {"qqq", "zzk"}, "zz", 'k'},
        // The buffer line is the last line: it is searched alone, after the wrap.
        {"buffer line was the last line", {"xcdy"}, "cd", 'y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts({c.lines, Other, Other, Other});
        RotateTo(1, 3);
        Peer(engine).Hits() = Counters(4, 0);
        Peer(engine).Passes() = Counters(4, 0);
        EXPECT_EQ(Peer(engine).FindNextChar(c.context), c.expected);
        EXPECT_EQ(Peer(engine).Passes(), (Counters{1, 0, 0, 0})) << "the pass goes to the text that ended";
        EXPECT_EQ(Peer(engine).PrevText().Number(), 1);
        ASSERT_NE(Peer(engine).CurText().Number(), 1);
        EXPECT_EQ(Sum(Peer(engine).Hits()), 1);
        EXPECT_EQ(Peer(engine).Hits()[Peer(engine).CurText().Index()], 1) << "the hit goes to the text rotated to";
        EXPECT_EQ(host.shownPasses, Peer(engine).Passes());
    }
}

TEST_F(Search, LastLineIsSearchedWithoutJoinSpaceOrLookAhead)
{
    // "abcd" alone has no character behind "cd"; with a join space it would give ' '.
    // The next step searches " " and the start of the next text's line: " cde".
    Texts({Lines{"abcd"}, Lines{"cdef"}, Lines{"cdef"}, Lines{"cdef"}});
    RotateTo(1, 2);
    EXPECT_EQ(Peer(engine).FindNextChar("cd"), 'e');
    EXPECT_EQ(Peer(engine).Passes()[0], 1);
    EXPECT_EQ(Peer(engine).Hits()[0], 0);
    EXPECT_EQ(host.turns, 2);
}

// A run without a degree reads on until it is stopped, a pass every few
// microseconds on a short text: the counters go on past 32 bits.
TEST_F(Search, CountersGoOnPastThirtyTwoBits)
{
    Texts({Lines{"abcd"}, Lines{"cdef"}, Lines{"cdef"}, Lines{"cdef"}});
    RotateTo(1, 2);
    Peer(engine).Passes()[0] = 2147483647u;
    Peer(engine).Hits().assign(4, 4294967295u);
    EXPECT_EQ(Peer(engine).FindNextChar("cd"), 'e');
    EXPECT_EQ(host.shownPasses[0], 2147483648u);
    EXPECT_EQ(host.shownHits[Peer(engine).CurText().Index()], 4294967296u);
}

TEST_F(Search, TextOfEmptyLinesSuppliesNothingAndCountsAPass)
{
    Texts({Lines{"", "", ""}, Lines{"ab"}, Lines{"ab"}, Lines{"ab"}});
    RotateTo(1, 2);
    EXPECT_EQ(Peer(engine).FindNextChar("a"), 'b');
    EXPECT_EQ(Peer(engine).Passes()[0], 1);
    EXPECT_EQ(Peer(engine).Hits()[0], 0);
    EXPECT_NE(Peer(engine).CurText().Number(), 1);
    EXPECT_EQ(Peer(engine).Hits()[Peer(engine).CurText().Index()], 1);
}

TEST_F(Search, VisitsReadOnFromWhereTheLastVisitStopped)
{
    Texts({Other, {"in der Stadt", "wohnen viele Leute", "", "dritte Zeile", "vierte"}, Other, Other});
    RotateTo(2, 1);
    EXPECT_EQ(Peer(engine).FindNextChar("de"), 'r');
    // The next visit starts with the next non-empty line after the look-ahead:
    // "wo" of "wohnen" is behind it, "it" of "dritte" is found in its first step.
    RotateTo(2, 1);
    host.turns = 0;
    EXPECT_EQ(Peer(engine).FindNextChar("it"), 't');
    EXPECT_EQ(host.turns, 1);
    EXPECT_EQ(Peer(engine).Passes()[1], 1) << "the look-ahead \"vierte\" was the last line";
}

TEST_F(Search, StopOrCloseDuringASearchEndsItAfterTheStep)
{
    struct Case {
        const char* name;
        std::string context;
        bool close;
        int hits;
        TRunState after;
    };
    const Case cases[] = {
        {"Stop in a step that matches", "de", false, 1, rsPaused},
        {"Stop in a step that does not match", "Leu", false, 0, rsPaused},
        {"close in a step that matches", "de", true, 1, rsClosing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts({Other, {"in der Stadt", "wohnen viele Leute"}, Other, Other});
        RotateTo(2, 1);
        Peer(engine).RunState() = rsRunning;
        Peer(engine).Hits() = Counters(4, 0);
        host.turns = 0;
        if (c.close)
            host.At(host.AtTurn(1), [this] { host.AnswerClose(true); });
        else
            host.At(host.AtTurn(1), [this] { host.PressStop(); });
        EXPECT_EQ(Peer(engine).FindNextChar(c.context), std::nullopt);
        EXPECT_EQ(host.turns, 1) << "the step that had begun is completed, then the search gives up";
        EXPECT_EQ(Sum(Peer(engine).Hits()), c.hits);
        EXPECT_EQ(engine.RunState(), c.after);
    }
}

TEST_F(Search, EmptyContextSearchesOnUntilStopped)
{
    Texts({Lines{"ab", "cd"}, Lines{"ef"}, Lines{"gh", "", "ij"}, Lines{"kl"}});
    RotateTo(2, 1);
    host.At([this] { return Sum(Peer(engine).Passes()) >= 12; }, [this] { host.PressStop(); });
    EXPECT_EQ(Peer(engine).FindNextChar(""), std::nullopt);
    EXPECT_GE(Sum(Peer(engine).Passes()), 12);
    for (int i = 0; i < 4; ++i) EXPECT_GE(Peer(engine).Passes()[i], 1) << "every text is visited";
    EXPECT_EQ(Sum(Peer(engine).Hits()), 0);
    EXPECT_EQ(host.shownPasses, Peer(engine).Passes());
    EXPECT_FALSE(engine.EndedAtDeadEnd()) << "a run without a degree reads on by design";
}

// Once every text has been read to its end in one search, the search knows
// which windows it can still see; a context with no successor in any of them
// ends it, and one with a successor somewhere is searched for as before.
TEST_F(Search, SearchThatCanNeverEndStopsOnceEveryTextWasRead)
{
    struct Case {
        const char* name;
        std::array<Lines, 4> texts;
        std::string context;
        std::optional<char> expected;  // none for a dead end
    };
    const Lines ab{"ab"};
    const Lines abThenEmpty{"ab", ""};
    const Case cases[] = {
        {"found nowhere", {Lines{"ab", "cd"}, Lines{"ef"}, Lines{"gh", "", "ij"}, Lines{"kl"}}, "qq", std::nullopt},
        {"only at the end of a last line searched alone", {Lines{"ab", "xyz", ""}, ab, ab, ab}, "yz", std::nullopt},
        {"only where a short line ends the window", {Lines{"xy", "z", "ab", ""}, ab, ab, ab}, "y z", std::nullopt},
        {"in the look-ahead, then at the start of the next buffer", {Lines{"ab", "xyz", "abc", ""}, ab, ab, ab},
         "yz", ' '},
        {"only across the joint of two texts", {Lines{"ab", "xy"}, Lines{"zq"}, ab, ab}, "y z", 'q'},
        {"only at a text's start after a last line searched alone",
         {abThenEmpty, Lines{"zq"}, abThenEmpty, abThenEmpty}, " z", 'q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texts(c.texts);
        RotateTo(2, 1);
        Peer(engine).RunState() = rsRunning;
        Peer(engine).Passes() = Counters(4, 0);
        Peer(engine).Hits() = Counters(4, 0);
        host.turns = 0;
        EXPECT_EQ(Peer(engine).FindNextChar(c.context), c.expected);
        EXPECT_EQ(engine.EndedAtDeadEnd(), !c.expected);
        EXPECT_EQ(engine.RunState(), rsRunning);
        if (!c.expected) {
            for (int i = 0; i < 4; ++i) EXPECT_GE(Peer(engine).Passes()[i], 1) << "text " << i + 1 << " was read to its end";
            EXPECT_EQ(Sum(Peer(engine).Hits()), 0);
        } else {
            EXPECT_EQ(Sum(Peer(engine).Hits()), 1);
        }
    }
}

// Reading the first line hands no turn to the window, so texts with no line at
// all would hold it for good, whatever the context.
TEST_F(Search, TextsWithNoLineEndTheSearchAtOnce)
{
    for (const std::string& context : {std::string("ab"), std::string()}) {
        SCOPED_TRACE("context '" + context + "'");
        for (int i = 1; i <= 4; ++i) OpenFixture(i, i % 2 ? "" : "\r\n\r\n");
        RotateTo(2, 1);
        host.turns = 0;
        EXPECT_EQ(Peer(engine).FindNextChar(context), std::nullopt);
        EXPECT_TRUE(engine.EndedAtDeadEnd());
        EXPECT_EQ(host.turns, 0);
    }
}

TEST_F(Search, AtSignInATextIsReturnedLikeAnyCharacter)
{
    Texts({Other, {"x a@b", "und mehr", "Ende"}, Other, Other});
    RotateTo(2, 1);
    EXPECT_EQ(Peer(engine).FindNextChar("a"), '@');
    EXPECT_EQ(Peer(engine).Hits()[1], 1);
    EXPECT_EQ(engine.RunState(), rsRunning);
}

}  // namespace
}  // namespace quillor::testing
