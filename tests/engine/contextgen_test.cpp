/*
 * Runs whole text generations against a scripted window and checks what the engine wrote, counted
 * and showed at each step. Most tests go through StartGeneration, either on the fixture's shared
 * host and engine or through Run, which builds a fresh pair and packs the result into an Outcome.
 * Scripted steps such as presses of Stop are registered beforehand and take place inside
 * StartGeneration. The seed handed to FormShow fixes the random draws, so two runs with the same
 * seed and settings can be compared character by character. The last two tests call PickSeed
 * directly on a small opened text.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "letters.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

using Lines = std::vector<std::string>;

int Sum(const Counters& c) { return std::accumulate(c.begin(), c.end(), 0); }

// The real base texts as the engine's own reader splits them, with text i at index i - 1. Openings
// are looked up here, so they are compared with lines cut by the same rules.
const std::array<Lines, 4>& DataLines()
{
    // A local static is filled on the first call only, so the four files are read once for the
    // whole test program and not for each degree tried.
    static const std::array<Lines, 4> lines = [] {
        std::array<Lines, 4> all;
        for (int i = 1; i <= 4; ++i) {
            BaseTextReader reader;
            reader.Open(DataFile(i));
            while (!reader.AtEnd()) all[i - 1].push_back(reader.ReadLine());
        }
        return all;
    }();
    return lines;
}

// What one context run left in the window.
struct Outcome {
    std::string text;
    std::string opening;       // as shown: the first text inserted
    std::string rawOpening;    // the context after the opening, as read
    std::vector<int> counts;   // ShowProgress values
    int gaugeMax = 0;
    int gaugeProgress = 0;
    int endMessages = 0;
    // The run state at the moment of each end message. It has to be caught there, because the
    // engine is back at rsReady by the time StartGeneration returns.
    std::vector<TRunState> stateAtEnd;
    int fills = 0;
    int hitsShown = 0;
    // Lets a test place an event inside a second, equal run, for example at half of the turns the
    // first one took.
    long turns = 0;
};

// Gives the tests two ways to run: the inherited host and engine, which keep their state between
// calls and suit scripted pauses, and the static Run, which shares nothing with them and suits
// comparisons of several runs in one test.
class ContextRun : public EngineTest {
protected:
    ContextRun()
    {
        engine.SetTextFolder(QUILLOR_DATA_DIR);
        host.maxTurns = 3'000'000;
    }

    // A run of its own, from a fresh window and engine.
    static Outcome Run(int order, const std::string& length, bool endWithPoint, std::uint32_t seed,
                       const std::string& folder = QUILLOR_DATA_DIR, bool lineSearch = false)
    {
        FakeHost window;
        Engine run(window);
        window.engine = &run;
        run.SetLineSearch(lineSearch);
        window.maxTurns = 3'000'000;
        // The seed decides the opening and the later draws. Tests that compare two runs depend on
        // both being given the same one here.
        run.FormShow(seed);
        run.SetTextFolder(folder);
        window.degreeIndex = order;
        window.maxLengthText = length;
        window.endWithPoint = endWithPoint;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns an Outcome.
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        Outcome o;
        o.text = window.memo;
        // The log is in call order. The first insert is therefore the opening as displayed, and
        // the first progress call carries the context as read, before any character was searched
        // for.
        for (const Call& c : window.log) {
            if (c.kind == Call::Insert && o.opening.empty()) o.opening = c.text;
            if (c.kind == Call::Progress) {
                if (o.counts.empty()) o.rawOpening = c.text;
                o.counts.push_back(c.value);
            }
        }
        o.gaugeMax = window.gaugeMax;
        o.gaugeProgress = window.gaugeProgress;
        o.endMessages = window.endMessages;
        o.stateAtEnd = window.stateAtEndMessage;
        o.fills = window.Count(Call::FillGauge);
        o.hitsShown = Sum(window.shownHits);
        o.turns = window.turns;
        return o;
    }
};

std::string UpperFirstAscii(std::string s)
{
    if (!s.empty()) s[0] = UpperAscii(s[0]);
    return s;
}

// The opening has Order - 1 characters while the counter already stands at Order, and each step
// adds one to both. The text therefore ends at length - 1: for degree 2 and length 40 it is 1
// opening character and 38 found ones, 39 in all.
TEST_F(ContextRun, TextStaysOneCharacterBehindTheCounter)
{
    struct Case {
        int order;
        int length;
    };
    for (const Case c : {Case{2, 40}, Case{5, 300}, Case{12, 16}}) {
        SCOPED_TRACE("degree " + std::to_string(c.order) + ", length " + std::to_string(c.length));
        // Host and engine serve all three cases, so the records that are read or counted below
        // must be emptied before each run.
        host.log.clear();
        host.shownCounts.clear();
        host.endMessages = 0;
        host.degreeIndex = c.order;
        host.maxLengthText = std::to_string(c.length);
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact);

        // The opening: Order - 1 characters from the start of a line of more than Order.
        std::size_t i = 0;
        while (i < host.log.size() && host.log[i].kind != Call::Insert) ++i;
        ASSERT_LT(i, host.log.size());
        const std::string shown = host.log[i].text;
        ASSERT_LT(i + 1, host.log.size());
        ASSERT_EQ(host.log[i + 1].kind, Call::Progress) << host.LogText(i);
        // Grows into the whole text as read, without the capital of the display, so that its tail
        // can be compared with the context at each step.
        std::string raw = host.log[i + 1].text;
        EXPECT_EQ(host.log[i + 1].value, c.order) << "the display starts at Order";
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(c.order - 1));
        EXPECT_EQ(shown, UpperFirstAscii(raw));
        // The line must be longer than Order, not just as long: at degree 5 a line of five
        // characters does not qualify, although it could supply the four of the opening.
        bool fromALine = false;
        for (const Lines& text : DataLines())
            for (const std::string& line : text)
                fromALine |= line.size() > static_cast<std::size_t>(c.order) && line.compare(0, raw.size(), raw) == 0;
        EXPECT_TRUE(fromALine) << "opening '" << raw << "'";

        // Each step: the counter, the context that slid by one character, then that character.
        int expected = c.order;
        for (std::size_t k = i + 2; k < host.log.size(); ++k) {
            if (host.log[k].kind != Call::Progress) continue;
            ++expected;
            EXPECT_EQ(host.log[k].value, expected);
            ASSERT_LT(k + 1, host.log.size());
            ASSERT_EQ(host.log[k + 1].kind, Call::Insert);
            ASSERT_EQ(host.log[k + 1].text.size(), 1u);
            raw += host.log[k + 1].text;
            // The progress call comes before the insert but already shows the slid context. At
            // degree 5, "abcd" followed by "e" must show "bcde", so the new character is added to
            // raw before the comparison.
            EXPECT_EQ(host.log[k].text, raw.substr(raw.size() - (c.order - 1))) << "context at " << expected;
        }
        EXPECT_EQ(expected, c.length);
        EXPECT_EQ(host.memo.size(), static_cast<std::size_t>(c.length - 1));
        // The two differ at most in the first character, so the displayed opening is taken as it
        // was shown and the rest from the characters as read.
        EXPECT_EQ(host.memo, shown + raw.substr(c.order - 1));
        EXPECT_EQ(host.shownCount, c.length);
        EXPECT_EQ(host.gaugeMax, c.length);
        EXPECT_EQ(host.gaugeProgress, c.length) << "the gauge is full";
        EXPECT_EQ(host.endMessages, 1);
        EXPECT_EQ(host.stateAtEndMessage.back(), rsRunning);
        EXPECT_EQ(Sum(host.shownHits), c.length - c.order) << "one hit per character, none dropped";
        // The engine's own counters are zero again after the run, which is why the sums above and
        // below are taken from what the window last displayed.
        EXPECT_EQ(Peer(engine).Hits(), (Counters{0, 0, 0, 0})) << "zeroed by CloseBaseTexts";
        EXPECT_EQ(Peer(engine).Passes(), (Counters{0, 0, 0, 0}));
        for (int t = 1; t <= 4; ++t) EXPECT_FALSE(Peer(engine).BaseFile(t).IsOpen());
        EXPECT_EQ(engine.RunState(), rsReady);
    }
    EXPECT_GT(Sum(host.shownPasses), 0) << "the displays keep the last run's passes";
}

// The period rules, checked against the same run without them: up to the step
// where a rule fires both runs find the same characters.
TEST_F(ContextRun, PeriodRulesEndTheTextAtABreakOrOnTheLastStep)
{
    struct Case {
        int order;
        int length;
    };
    // Count how often each rule fired. Without the checks at the end, seeds that only ever met one
    // of the rules would leave the other untested unnoticed.
    int earlyBreaks = 0, lastStep = 0;
    for (const Case c : {Case{3, 300}, Case{5, 9}, Case{5, 6}, Case{2, 40}}) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE("degree " + std::to_string(c.order) + ", length " + std::to_string(c.length) +
                         ", seed " + std::to_string(seed));
            const std::string m = std::to_string(c.length);
            const Outcome off = Run(c.order, m, false, seed);
            const Outcome on = Run(c.order, m, true, seed);
            ASSERT_EQ(off.text.size(), static_cast<std::size_t>(c.length - 1));
            // Rule (i) looks at the steps from CharCount M - 4 on, that is from text index M - 5.
            const std::size_t from = static_cast<std::size_t>(std::max(c.order - 1, c.length - 5));
            // At degree 5 and length 9 the text without the rules has 8 characters and the search
            // starts at index 4, so indexes 4 to 7 are looked at. The lower bound of Order - 1
            // keeps a blank within the opening from counting as a break.
            const std::size_t j = off.text.find_first_of(" ,.", from);
            if (j != std::string::npos) {
                ++earlyBreaks;
                // The period takes the place of the break and is not put behind it: with a blank
                // at index 6 the text keeps its first 6 characters and ends with the period as its
                // seventh.
                EXPECT_EQ(on.text, off.text.substr(0, j) + ".");
                EXPECT_EQ(on.stateAtEnd, std::vector<TRunState>{rsEndedAtPeriod});
                // The character at index j is written when the counter reaches j + 2: the first
                // found one, at index Order - 1, goes with Order + 1.
                EXPECT_EQ(on.counts.back(), static_cast<int>(j) + 2);
                EXPECT_EQ(on.gaugeProgress, static_cast<int>(j) + 2) << "the gauge shows CharCount after the fill";
            } else {
                ++lastStep;
                // No break came up, so the period replaces the last character, at index length -
                // 2, and the text is as long as without the rules.
                EXPECT_EQ(on.text, off.text.substr(0, c.length - 2) + ".");
                EXPECT_EQ(on.stateAtEnd, std::vector<TRunState>{rsRunning});
                EXPECT_EQ(on.counts.back(), c.length);
                EXPECT_EQ(on.gaugeProgress, c.length);
            }
            EXPECT_GE(on.fills, 1);
            EXPECT_EQ(on.endMessages, 1);
            // With one step only, as at degree 5 and length 6, both rules give the same size: four
            // characters of opening and the period.
            if (c.length == c.order + 1) {
                EXPECT_EQ(on.text.size(), static_cast<std::size_t>(c.order)) << "one character, a period";
                EXPECT_EQ(on.text.back(), '.');
            }
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(earlyBreaks, 0);
    EXPECT_GT(lastStep, 0);
}

TEST_F(ContextRun, LengthNotAboveTheDegreeWritesOnlyTheOpening)
{
    struct Case {
        int order;
        std::string length;
    };
    // Lengths below the degree, equal to it, zero and empty. All are run with the period rules on,
    // so the size check also shows that no period is put behind a bare opening.
    const Case cases[] = {{12, "5"}, {3, "0"}, {4, ""}, {5, "5"}, {2, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.order) + ", length '" + c.length + "'");
        const std::uint32_t seed = 4242;
        const Outcome o = Run(c.order, c.length, true, seed);
        EXPECT_EQ(o.text.size(), static_cast<std::size_t>(c.order - 1));
        // A single progress call, the one that goes with the opening; the counter is never raised,
        // not even where the wanted length is below it.
        EXPECT_EQ(o.counts, std::vector<int>{c.order});
        EXPECT_EQ(o.endMessages, 1);
        EXPECT_EQ(o.hitsShown, 0) << "no search was made";
        EXPECT_EQ(o.turns, 1 + OpeningSkip(seed)) << "BeginRun's turn and one per skipped line";
    }
}

TEST_F(ContextRun, AtSignFoundAfterTheContextIsNeverAppended)
{
    // "a" is followed by "@" in every third line; such a step is dropped.
    std::array<Lines, 4> texts;
    // Degree 2 makes the context a single character, so each search for "a" can meet any of the
    // three lines, and a run of 80 meets "@" many times. The line counts of the real texts are
    // kept.
    for (int i = 0; i < 4; ++i) texts[i] = Cycle({"xa@", "xab", "xac"}, static_cast<std::size_t>(BaseTexts[i].LineCount));
    WriteVerifiedTexts(dir.Path(), texts);
    const Outcome o = Run(2, "80", false, 77, dir.Path());
    EXPECT_EQ(o.text.size(), 79u);
    EXPECT_EQ(o.text.find('@'), std::string::npos) << o.text;
    // An appended character costs one hit, which makes 78 for the 78 characters behind the
    // opening. Each dropped "@" costs a hit without adding to the text, so the sum must be higher.
    EXPECT_GT(o.hitsShown, 80 - 2) << "some found characters were dropped";
    EXPECT_EQ(o.endMessages, 1);
}

TEST_F(ContextRun, OpeningIsCapitalisedInTheDisplayOnly)
{
    struct Case {
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdefgh", "Abcd"},
        {"\xE4" "bcdefgh", "\xE4" "bcd"},  // only a to z are raised
        {"\xDF" "abcdefg", "\xDF" "abc"},
        {"Zebra und", "Zebr"},
        {"1abcdefg", "1abc"},
    };
    std::uint32_t seed = 1;
    while (OpeningSkip(seed) == 0) ++seed;  // not the checksum line at the top
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir folder;
        std::array<Lines, 4> texts;
        for (int i = 0; i < 4; ++i) texts[i] = Cycle({c.line}, static_cast<std::size_t>(BaseTexts[i].LineCount));
        WriteVerifiedTexts(folder.Path(), texts);
        // Length equal to the degree stops the run after the opening, so the whole text is the
        // opening and can be compared with the expected one directly.
        const Outcome o = Run(5, "5", false, seed, folder.Path());
        EXPECT_EQ(o.text, c.shown);
        EXPECT_EQ(o.opening, c.shown);
        EXPECT_EQ(o.rawOpening, c.line.substr(0, 4)) << "Context keeps the character as read";
    }
}

TEST_F(ContextRun, NoDegreeSelectedWritesNothingAndReadsOnUntilPaused)
{
    // No degree is chosen, so Order is -1 and there is no context to search for. The run can't
    // reach a length by itself and ends only because the script below pauses it and starts a new
    // one.
    host.degreeIndex = -1;
    host.maxLengthText = "300";
    const auto passes = [this] { return Sum(Peer(engine).Passes()); };
    int passesAtFirstPause = 0;
    // These script entries act in the order of the run: pause, continue, pause again, then New
    // with a degree. All of it happens within the one StartGeneration call further down.
    host.At([&] { return passes() >= 3; }, [&] { host.PressStop(); });
    host.At(host.WhilePaused(), [&] {
        passesAtFirstPause = passes();
        EXPECT_EQ(host.memo, "");
        EXPECT_EQ(engine.CharCount(), -1);
        EXPECT_EQ(host.shownCounts, std::vector<int>{-1});
        EXPECT_EQ(engine.Context(), "");
        EXPECT_EQ(Sum(Peer(engine).Hits()), 0);
        host.PressStop();  // Continue
    });
    // Counted from the first pause on, so that three more passes prove that Continue went on
    // reading.
    host.At([&] { return passes() >= passesAtFirstPause + 3; }, [&] { host.PressStop(); });
    host.At(host.WhilePaused(), [&] {
        EXPECT_EQ(host.memo, "") << "Continue does the same again";
        EXPECT_EQ(host.windowCaption, text::CaptionPaused);
        host.ChooseDegree(2);
        EXPECT_FALSE(host.enabled[Control::Button2]);
        host.maxLengthText = "20";
        host.PressStart();  // New
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_EQ(engine.Order(), 2);
    EXPECT_EQ(host.memo.size(), 19u);
    EXPECT_EQ(host.endMessages, 1);
    EXPECT_EQ(engine.RunState(), rsReady);
}

// Every text holds one line after its checksum line, and a last empty line, so
// the line is searched alone: its last two characters have nothing behind them.
TEST_F(ContextRun, DeadEndEndsTheRunLikeItsLength)
{
    WriteVerifiedTexts(dir.Path(), {Lines{"abcdefg", ""}, Lines{"abcdefg", ""}, Lines{"abcdefg", ""},
                                    Lines{"abcdefg", ""}});
    engine.SetTextFolder(dir.Path());
    // A skip of one passes the checksum line, which leaves "abcdefg" as the line the opening is
    // taken from.
    engine.FormShow(SeedForOpeningSkip(1));  // past the checksum line
    host.degreeIndex = 3;
    host.maxLengthText = "300";
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    // From the context "ab" the run finds c, d, e, f and g in turn; then "fg" has nothing behind
    // it. The seven characters leave the counter at 8, far from the 300 asked for.
    EXPECT_EQ(host.memo, "Abcdefg");
    EXPECT_TRUE(engine.EndedAtDeadEnd());
    EXPECT_EQ(engine.Context(), "fg");
    EXPECT_EQ(host.shownCount, 8);
    EXPECT_EQ(host.endMessages, 1);
    // A dead end leaves the state at rsRunning, as reaching the length does. Only EndedAtDeadEnd
    // tells the two apart.
    EXPECT_EQ(host.stateAtEndMessage, std::vector<TRunState>{rsRunning});
    EXPECT_EQ(host.windowCaption, text::CaptionEnded);
    EXPECT_EQ(engine.RunState(), rsReady);
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(Peer(engine).BaseFile(t).IsOpen());
}

// The texts emptied in the middle of a run. The line search reads them as they
// are now: the run ends with what it had made, and up to then it made exactly
// what it would have made anyway. The indexed search works on the texts as they
// were verified at the run's start, and the run goes on to its length.
TEST_F(ContextRun, TextsEmptiedDuringARunEndItInTheLineSearchOnly)
{
    for (const bool lineSearch : {true, false}) {
        SCOPED_TRACE(lineSearch ? "line search" : "indexed search");
        // The files are written anew for each search mode, because the pass before has emptied
        // them.
        for (int i = 1; i <= 4; ++i) WriteBytes(dir.File(BaseTexts[i - 1].FileName), ReadBytes(DataFile(i)));
        // The undisturbed run supplies both the text to compare with and the number of turns, from
        // which the moment of emptying is taken.
        const Outcome whole = Run(5, "3000", false, 4711, dir.Path(), lineSearch);
        ASSERT_EQ(whole.text.size(), 2999u);

        FakeHost window;
        Engine run(window);
        window.engine = &run;
        window.maxTurns = 3'000'000;
        run.SetLineSearch(lineSearch);
        window.degreeIndex = 5;
        window.maxLengthText = "3000";
        run.SetTextFolder(dir.Path());
        run.FormShow(4711);
        // Half of the turns of the same run lies well behind the opening, so the texts are
        // verified and some characters written before the files are emptied.
        window.At(window.AtTurn(whole.turns / 2), [this] {
            for (int i = 1; i <= 4; ++i) WriteBytes(dir.File(BaseTexts[i - 1].FileName), "");
        });
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        EXPECT_TRUE(window.ScriptDone());
        EXPECT_EQ(run.EndedAtDeadEnd(), lineSearch);
        if (lineSearch) {
            EXPECT_LT(window.memo.size(), whole.text.size());
            // Four characters are the opening at degree 5; more than that shows that searches
            // succeeded before the texts were gone.
            EXPECT_GT(window.memo.size(), 4u);
            EXPECT_EQ(window.memo, whole.text.substr(0, window.memo.size()));
        } else {
            EXPECT_EQ(window.memo, whole.text);
        }
        EXPECT_EQ(window.endMessages, 1);
        EXPECT_EQ(run.RunState(), rsReady);
    }
}

TEST_F(ContextRun, StopWhileTheOpeningIsPickedPausesAfterItIsWritten)
{
    std::uint32_t seed = 1;
    while (OpeningSkip(seed) < 10) ++seed;
    engine.FormShow(seed);
    const long skip = OpeningSkip(seed);
    host.degreeIndex = 3;
    host.maxLengthText = "40";
    // Turn 1 belongs to the start of the run, so turn 2 is the first skipped line. The seed skips
    // at least ten, which puts the press well inside the picking of the opening.
    host.At(host.AtTurn(2), [&] { host.PressStop(); });  // the first skipped line's turn
    std::size_t resumeMark = 0;
    host.At(host.WhilePaused(), [&] {
        EXPECT_EQ(host.turns, 1 + skip + 2) << "held at the first CheckPause";
        EXPECT_EQ(host.memo.size(), 2u) << "the opening is written";
        EXPECT_EQ(engine.CharCount(), 3);
        EXPECT_EQ(Sum(Peer(engine).Hits()), 0);
        // The caret is moved away during the pause, and the mark limits the search below to calls
        // made after Continue.
        host.caret = 0;
        resumeMark = host.Mark();
        host.PressStop();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    std::size_t caret = resumeMark;
    while (caret < host.log.size() && host.log[caret].kind != Call::Caret) ++caret;
    ASSERT_LT(caret, host.log.size());
    EXPECT_EQ(host.log[caret].value, 4) << "CharCount + 1, two behind the end of the text";
    EXPECT_EQ(host.memo.size(), 39u);
    EXPECT_EQ(host.endMessages, 1);
}

TEST_F(ContextRun, StopInsideASearchDropsTheStepAndSearchesTheSameContextAgain)
{
    host.degreeIndex = 4;
    host.maxLengthText = "30";
    long checkPauseTurn = 0;
    std::string memoBefore, contextBefore;
    // Keeps what stands before the next search starts. The turn number is kept too, so that the
    // next entry can press Stop on the first turn after it, which lies inside that search.
    host.At(host.WhenCount(10), [&] {
        checkPauseTurn = host.turns;
        memoBefore = host.memo;
        contextBefore = engine.Context();
    });
    host.At([&] { return host.turns > checkPauseTurn; }, [&] { host.PressStop(); });  // the search's first step
    host.At(host.WhilePaused(), [&] {
        EXPECT_EQ(host.memo, memoBefore) << "nothing appended for the step";
        EXPECT_EQ(engine.Context(), contextBefore);
        EXPECT_EQ(engine.CharCount(), 10);
        host.PressStop();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    // The dropped step is made up for after Continue: the text has its full 29 characters, and
    // what stood before the pause is still its beginning.
    EXPECT_EQ(host.memo.size(), 29u);
    EXPECT_EQ(host.memo.substr(0, memoBefore.size()), memoBefore);
    EXPECT_EQ(host.endMessages, 1);
}

TEST_F(ContextRun, EachRunStartsItsRotationAfresh)
{
    // A seed whose first rotation draws a text t other than the opening's text.
    std::uint32_t seed = 1;
    int opened = 0, first = 0, skip = 0;
    // Repeats the draws of a run in their order: the opening's text, the number of lines to skip,
    // then the text of the first rotation. A draw added or moved in the engine makes these
    // predictions wrong.
    for (;; ++seed) {
        Random rng(seed);
        opened = rng.Uniform(1, 4);
        skip = rng.Uniform(0, BaseTexts[opened - 1].LineCount - 21);
        first = rng.Uniform(1, 4);
        if (first != opened) break;
    }
    engine.FormShow(seed);
    // Plants the very text that the first rotation will draw. If the run kept this value, a
    // rotation that avoids the previous text could not go there.
    Peer(engine).PrevText() = TextNumber(first);  // as an earlier run may have left it
    host.degreeIndex = 3;
    // One character more than the degree, so a single search is enough to see the rotation.
    host.maxLengthText = "4";
    int rotatedTo = 0, rotatedFrom = -1;
    host.At(host.AtTurn(1 + skip + 2), [&] {  // the first search step
        rotatedTo = Peer(engine).CurText().Number();
        rotatedFrom = Peer(engine).PrevText().Number();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_EQ(rotatedTo, first) << "the first rotation of a run may go to any other text";
    // The previous text is now the one the opening came from, not the planted one.
    EXPECT_EQ(rotatedFrom, opened);
}

// --- PickSeed on a reader of its own ------------------------------------------------

TEST_F(ContextRun, PickSeedTakesTheStartOfTheFirstLongEnoughLineAfterTheSkip)
{
    struct Case {
        const char* name;
        Lines lines;
        int order;
        std::uint32_t skip;
        std::string opening;
    };
    // Lines are skipped first and only then measured. In the first case two are skipped, "short"
    // has exactly five characters and is passed over, and "target line" gives the four characters
    // "targ".
    const Case cases[] = {
        {"skip two, pass a short line", {"first-long", "second", "short", "target line"}, 5, 2, "targ"},
        {"a line of exactly Order characters is too short", {"abcde", "abcdefg"}, 5, 0, "abcd"},
        {"no skip", {"ab", "cdefgh"}, 3, 0, "cd"},
        {"no degree: the first line read counts", {"xyz", "second"}, -1, 1, ""},
        {"degree 2: a line of three characters", {"ab", "abc"}, 2, 0, "a"},
        // Past the end: the search goes on from the first line once.
        {"text ends before a long line", {"a long line", "ab", "cd"}, 5, 2, "a lo"},
        {"skip past the end", {"a long line"}, 5, 100, "a lo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFixture(1, CrLfLines(c.lines));
        Peer(engine).CurText() = TextNumber(1);
        Peer(engine).Order() = c.order;
        // The skip is drawn from LineCount - 20 values, 0 to LineCount - 21, and the seed is
        // chosen so that this draw gives the wanted skip. The range follows the real text's line
        // count, not the few lines of the fixture, so a skip can run past the end.
        Peer(engine).Rng().SetSeed(SeedForInt(static_cast<std::uint32_t>(BaseTexts[0].LineCount - 20), c.skip));
        // A second generator at the same seed, moved on by one draw, gives the seed the engine
        // must be left with. A further draw in PickSeed would shift all later ones of a run.
        Random afterOneDraw(Peer(engine).Rng().Seed());
        afterOneDraw.Real();
        host.turns = 0;
        EXPECT_EQ(Peer(engine).PickSeed(), c.opening);
        EXPECT_EQ(host.turns, static_cast<long>(c.skip)) << "one event turn per skipped line, none after";
        EXPECT_EQ(Peer(engine).Rng().Seed(), afterOneDraw.Seed()) << "one draw";
        EXPECT_EQ(Peer(engine).CurText().Number(), 1);
        // Reading on gives the first line again, so the searches that follow start at the top of
        // the text and not behind the opening.
        EXPECT_EQ(Peer(engine).BaseFile(1).ReadLine(), c.lines[0]) << "rewound";
    }
}

TEST_F(ContextRun, PickSeedEndsOnATextWithoutALongEnoughLine)
{
    OpenFixture(1, CrLfLines({"ab", "cd", "", "ef"}));
    Peer(engine).CurText() = TextNumber(1);
    // No line has more than 12 characters, so neither the rest of the text nor the second look
    // from its first line can find one.
    Peer(engine).Order() = 12;
    Peer(engine).Rng().SetSeed(SeedForInt(static_cast<std::uint32_t>(BaseTexts[0].LineCount - 20), 1));
    const std::string opening = Peer(engine).PickSeed();  // returns instead of looping for ever
    EXPECT_LE(opening.size(), 2u) << "at most what a line of the text holds";
    EXPECT_EQ(Peer(engine).BaseFile(1).ReadLine(), "ab") << "rewound";
}

}  // namespace
}  // namespace quillor::testing
