/*
 * Drives the engine through whole runs against a fake window and checks the run state, the calls
 * made on the window and the text that results. A test queues actions with At, each waiting for
 * its condition, and then calls StartGeneration, which returns only when the run and its restarts
 * are over; what must hold in the middle of a run is therefore checked inside the actions. The
 * window records its calls in one log, and slices of that log are compared with rows of expected
 * captions and enabled states. Where a state is hard to reach by a run, Peer sets the engine's
 * inner values directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// --- The appearance table ---------------------------------------------------------------

// One cell of the table: what a moment sets on a control. Neither given: the
// moment does not touch the control.
struct Cell {
    // An empty optional is a demand too: ExpectRow fails if the moment sets the caption after all.
    std::optional<std::string> caption;
    std::optional<bool> enabled;
};

// What one moment must do to the whole window. An empty window means that the window caption must
// not be set, and a control missing from cells must stay untouched.
struct Row {
    const char* moment;
    std::optional<std::string> window;
    std::map<Control, Cell> cells;
};

// Both leave the caption empty, so a row using them also requires that the control keeps its
// label.
const Cell Enabled{std::nullopt, true};
const Cell Disabled{std::nullopt, false};

// The Stop labels are set here and not taken for granted: after New during a pause the new run
// begins while the buttons still read "Weiter", because the row for a resumed run is skipped.
const Row BeginRunRow{"BeginRun",
                      text::CaptionRunning,
                      {{Control::Button1, Disabled},
                       {Control::Start1, Disabled},
                       {Control::Button2, {"Stop", true}},
                       {Control::Stop1, {"S&top", true}},
                       {Control::ComboBox1, Disabled},
                       {Control::Memo1, Disabled},
                       {Control::Kopieren1, Disabled},
                       {Control::Drucken1, Disabled}}};
const Row PauseBeginsRow{"pause begins",
                         text::CaptionPaused,
                         {{Control::Button1, {"Neu", true}},
                          {Control::Start1, {"&Neu", true}},
                          {Control::Button2, {"Weiter", true}},
                          {Control::Stop1, {"&Weiter", true}},
                          {Control::ComboBox1, Enabled},
                          {Control::Memo1, Enabled},
                          {Control::Kopieren1, Enabled},
                          {Control::Drucken1, Enabled}}};
// Stop is already enabled when a pause is continued, so its enabled state is left empty and
// setting it again would fail the row.
const Row PauseEndsRow{"pause ends in rsRunning",
                       text::CaptionResumed,
                       {{Control::Button1, Disabled},
                        {Control::Start1, Disabled},
                        {Control::Button2, {"Stop", std::nullopt}},
                        {Control::Stop1, {"S&top", std::nullopt}},
                        {Control::ComboBox1, Disabled},
                        {Control::Memo1, Disabled},
                        {Control::Kopieren1, Disabled},
                        {Control::Drucken1, Disabled}}};
// No labels are set at the end. A run that was paused once therefore leaves "Neu" on the Start
// controls.
const Row EndRunRow{"EndRun",
                    text::CaptionEnded,
                    {{Control::Button1, Enabled},
                     {Control::Start1, Enabled},
                     {Control::Button2, Disabled},
                     {Control::Stop1, Disabled},
                     {Control::ComboBox1, Enabled},
                     {Control::Memo1, Enabled},
                     {Control::Kopieren1, Enabled},
                     {Control::Drucken1, Enabled}}};

// Reduces the calls to the last value set per control and compares that with the row. The order of
// the calls and repeated settings do not matter here; tests that care about order compare
// positions in the log.
void ExpectRow(const std::vector<Call>& calls, const Row& row)
{
    SCOPED_TRACE(row.moment);
    std::optional<std::string> window;
    std::map<Control, std::optional<std::string>> caption;
    std::map<Control, std::optional<bool>> enabled;
    for (const Call& c : calls) {
        if (c.kind == Call::Window) window = c.text;
        if (c.kind == Call::Caption) caption[c.control] = c.text;
        if (c.kind == Call::Enable) enabled[c.control] = c.value != 0;
    }
    EXPECT_EQ(window, row.window);
    // Walks all controls, not just those in the row, so that a call on a control the row does not
    // mention is noticed.
    for (Control k : AllControls) {
        const auto cell = row.cells.find(k);
        const Cell want = cell == row.cells.end() ? Cell{} : cell->second;
        // Indexing the map creates an empty optional for a control without calls, which equals the
        // empty field of an untouched cell.
        EXPECT_EQ(caption[k], want.caption) << ControlName(k) << " caption";
        EXPECT_EQ(enabled[k], want.enabled) << ControlName(k) << " enabled state";
    }
}

// Gives the log's size when there is no such call. As the end of a slice that means "up to the
// end", and a test for "found" is a comparison with log.size().
std::size_t IndexOf(const std::vector<Call>& log, Call::Kind kind, std::size_t from = 0)
{
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == kind) return i;
    return log.size();
}

// Takes the half-open range from..to. Only the upper end is clamped, so from must not lie beyond
// it.
std::vector<Call> Slice(const std::vector<Call>& log, std::size_t from, std::size_t to)
{
    return {log.begin() + static_cast<long>(from), log.begin() + static_cast<long>(std::min(to, log.size()))};
}

class RunControl : public EngineTest {
protected:
    RunControl()
    {
        engine.SetTextFolder(QUILLOR_DATA_DIR);
        // Limits the event turns, so that a run that does not end fails. The number is large
        // because context searches take a turn for each step.
        host.maxTurns = 2'000'000;
    }
};

// How often the window caption was set to `caption`.
int Windows(const FakeHost& window, const std::string& caption)
{
    int n = 0;
    // The comparison counts as 0 or 1, so n grows by one for each matching call.
    for (const Call& c : window.log) n += c.kind == Call::Window && c.text == caption;
    return n;
}

// One run of 20 letters is paused at 8 and continued, and the log is cut at the marks to check
// four moments: 8 letters come before the pause and 12 after it.
TEST_F(RunControl, EachMomentOfARunSetsItsRowOfTheAppearanceTable)
{
    host.degreeIndex = 0;
    host.maxLengthText = "20";
    // Old text shows that the run clears the memo: at the pause it must hold the 8 new letters
    // alone.
    host.memo = "the previous run's text";
    std::size_t stopMark = 0, continueMark = 0;
    std::string atPause;
    host.At(host.AtTurn(1), [&] {
        // BeginRun's event turn comes right after the state change, before any control.
        EXPECT_EQ(engine.RunState(), rsRunning);
        EXPECT_EQ(host.log.size(), 1u) << host.LogText();
    });
    host.At(host.WhenCount(8), [&] {
        // The mark is taken before the press, so that the slice holds everything the press leads
        // to.
        stopMark = host.Mark();
        host.PressStop();
    });
    host.At(host.WhilePaused(), [&] {
        continueMark = host.Mark();
        atPause = host.memo;
        host.caret = 0;  // the user clicked into the text during the pause
        host.PressStop();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);

    const std::vector<Call>& log = host.log;
    ExpectRow(Slice(log, 0, IndexOf(log, Call::Insert)), BeginRunRow);
    EXPECT_EQ(host.Count(Call::Focus), 1);
    EXPECT_LT(IndexOf(log, Call::Clear), IndexOf(log, Call::Insert));
    // The controls must be set before the first wait; otherwise the user would face a held run
    // with the buttons of a running one.
    ExpectRow(Slice(log, stopMark, IndexOf(log, Call::Wait, stopMark)), PauseBeginsRow);
    ExpectRow(Slice(log, continueMark, IndexOf(log, Call::Insert, continueMark)), PauseEndsRow);
    std::size_t lastProgress = 0;
    // After the last progress call no more text is produced, so what follows it in the log belongs
    // to the end of the run.
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == Call::Progress) lastProgress = i;
    ExpectRow(Slice(log, lastProgress + 1, log.size()), EndRunRow);

    // The text resumes at its end, whatever the user did with the caret.
    const std::size_t caretAt = IndexOf(log, Call::Caret, continueMark);
    ASSERT_LT(caretAt, log.size());
    // With 8 characters in the memo the caret must go to 9, although the script moved it to 0.
    EXPECT_EQ(log[caretAt].value, 9) << "CharCount + 1";
    EXPECT_EQ(atPause.size(), 8u);
    EXPECT_EQ(host.memo.substr(0, 8), atPause);
    EXPECT_EQ(host.memo.size(), 20u);
    EXPECT_EQ(host.endMessages, 1);
    EXPECT_EQ(engine.RunState(), rsReady);
    EXPECT_EQ(host.windowCaption, text::CaptionEnded);
    EXPECT_EQ(host.captions[Control::Button1], "Neu") << "nothing sets Start again";
    EXPECT_EQ(host.captions[Control::Start1], "&Neu");
    EXPECT_EQ(host.gaugeMax, 20);
}

// Calls BeginRun by itself, without a generator, after planting leftovers of an earlier run (55
// characters, no capital due) that it has to reset.
TEST_F(RunControl, BeginRunTakesDegreeAndLengthAndShowsZeroedCounters)
{
    host.degreeIndex = 7;
    // The length may have a leading blank and be hexadecimal: 0x1F is 1 * 16 + 15 = 31, the gauge
    // maximum expected below.
    host.maxLengthText = " 0x1F";
    Peer(engine).CharCount() = 55;
    Peer(engine).CapitalizeNext() = false;
    ASSERT_TRUE(Peer(engine).BeginRun());
    EXPECT_EQ(engine.Order(), 7);
    EXPECT_EQ(host.gaugeMax, 31);
    EXPECT_EQ(engine.CharCount(), 0);
    EXPECT_TRUE(Peer(engine).CapitalizeNext());
    EXPECT_EQ(host.shownHits, (Counters{0, 0, 0, 0}));
    EXPECT_EQ(host.shownPasses, (Counters{0, 0, 0, 0}));
    EXPECT_LT(IndexOf(host.log, Call::Hits), IndexOf(host.log, Call::Passes));
    EXPECT_EQ(host.turns, 1);
}

TEST_F(RunControl, EndRunActsOnlyAfterARunThatEndedNormally)
{
    // Ending at a period counts as a normal end, just like still being in rsRunning when the
    // generator returns.
    for (TRunState state : {rsRunning, rsEndedAtPeriod}) {
        host.log.clear();
        Peer(engine).RunState() = state;
        Peer(engine).EndRun();
        ExpectRow(host.log, EndRunRow);
        // The caption is set before the message box, the controls after it is closed.
        const std::size_t message = IndexOf(host.log, Call::EndMessage);
        ASSERT_LT(message, host.log.size());
        EXPECT_LT(IndexOf(host.log, Call::Window), message);
        // IndexOf finds the first Enable, so if that one comes after the message, all of them do.
        EXPECT_GT(IndexOf(host.log, Call::Enable), message);
    }
    // In these states EndRun must make no call at all. A close or a restart relies on this to
    // finish the old run without a message.
    for (TRunState state : {rsReady, rsPaused, rsRestart, rsClosing}) {
        host.log.clear();
        Peer(engine).RunState() = state;
        Peer(engine).EndRun();
        EXPECT_TRUE(host.log.empty()) << "state " << state << ":\n" << host.LogText();
    }
}

// Sets each state by hand, so the flip is tested without a run; the four other states must come
// out as they went in.
TEST_F(RunControl, StopContinueFlipsOnlyRunningAndPaused)
{
    const std::pair<TRunState, TRunState> cases[] = {
        {rsRunning, rsPaused}, {rsPaused, rsRunning},   {rsReady, rsReady},
        {rsRestart, rsRestart}, {rsClosing, rsClosing}, {rsEndedAtPeriod, rsEndedAtPeriod},
    };
    for (const auto& [from, to] : cases) {
        Peer(engine).RunState() = from;
        engine.StopContinue();
        EXPECT_EQ(engine.RunState(), to) << "from " << from;
    }
    EXPECT_TRUE(host.log.empty()) << "the command changes no control";
}

TEST_F(RunControl, StartWhileARunIsActiveStartsNothing)
{
    for (TRunState state : {rsRunning, rsRestart, rsClosing, rsEndedAtPeriod}) {
        Peer(engine).RunState() = state;
        // The result is Intact even though nothing starts, so it does not tell a caller whether a
        // run took place.
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
        EXPECT_EQ(engine.RunState(), state);
    }
    EXPECT_TRUE(host.log.empty()) << host.LogText();

    // Invoked from an event turn of a running run.
    Peer(engine).RunState() = rsReady;
    host.degreeIndex = 1;
    host.maxLengthText = "30";
    // The press comes from inside the outer StartGeneration, so the call is nested. It must return
    // without touching the run: one Clear and one end message show that no second run began.
    host.At(host.WhenCount(5), [&] {
        host.PressStart();
        EXPECT_EQ(engine.RunState(), rsRunning);
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_EQ(host.Count(Call::Clear), 1);
    EXPECT_EQ(host.memo.size(), 30u);
    EXPECT_EQ(host.endMessages, 1);
}

// A single StartGeneration call carries both runs: the first is held at 10 characters, New moves
// it to rsRestart, and the second produces its full 25.
TEST_F(RunControl, NewWhilePausedRestartsWithoutEndMessage)
{
    host.degreeIndex = 0;
    host.maxLengthText = "25";
    host.At(host.WhenCount(10), [&] { host.PressStop(); });
    host.At(host.WhilePaused(), [&] {
        host.PressStart();
        EXPECT_EQ(engine.RunState(), rsRestart);
        host.PressStart();  // repeated clicks before the new run begins do nothing more
        EXPECT_EQ(engine.RunState(), rsRestart);
        EXPECT_EQ(host.memo.size(), 10u);
    });
    // Queued after the pause action with turn 0, this fires at the first event turn that follows
    // the press of New.
    host.At(host.AtTurn(0), [&] {
        // The new run's BeginRun turn: the held run has ended without a message.
        EXPECT_EQ(engine.RunState(), rsRunning);
        EXPECT_EQ(host.endMessages, 0);
        // The held text is still there because the new run clears the memo only after its first
        // event turn.
        EXPECT_EQ(host.memo.size(), 10u);
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_EQ(Windows(host, text::CaptionResumed), 0) << "the pause did not end in rsRunning";
    EXPECT_EQ(Windows(host, text::CaptionRunning), 2);
    EXPECT_EQ(host.Count(Call::Clear), 2);
    EXPECT_EQ(host.endMessages, 1);
    EXPECT_EQ(host.memo.size(), 25u);
    EXPECT_EQ(engine.CharCount(), 25);
    EXPECT_EQ(engine.RunState(), rsReady);
    EXPECT_EQ(host.captions[Control::Button1], "Neu");
    EXPECT_EQ(host.captions[Control::Start1], "&Neu");
}

// The degree is read again when the new run begins. The pairs cover letter and context runs in
// both orders, an unchanged degree, and -1 for no selection.
TEST_F(RunControl, NewWhilePausedUsesTheDegreeChosenMeanwhile)
{
    struct Case {
        int first;
        int second;
    };
    for (const Case c : {Case{0, 1}, Case{0, 3}, Case{3, 3}, Case{3, 0}, Case{1, -1}}) {
        SCOPED_TRACE("degree " + std::to_string(c.first) + ", then " + std::to_string(c.second));
        FakeHost window;
        // Each case gets its own window and engine, so that no state, counter or open text carries
        // over from the one before.
        Engine run(window);
        window.engine = &run;
        run.FormShow(99);
        run.SetTextFolder(QUILLOR_DATA_DIR);
        window.degreeIndex = c.first;
        window.maxLengthText = "12";
        const bool secondIsContext = c.second != 0 && c.second != 1;
        window.At(window.WhenCount(6), [&] { window.PressStop(); });
        window.At(window.WhilePaused(), [&] {
            window.ChooseDegree(c.second);
            // Continue is offered only while the chosen degree is that of the held run; New is
            // pressed in either case.
            EXPECT_EQ(window.enabled[Control::Button2], c.first == c.second);
            window.PressStart();
        });
        long newRunTurn = 0;
        window.At(window.AtTurn(0), [&] {
            newRunTurn = window.turns;
            // A held context run such as degree 3 has its texts open. They must be closed again
            // before the next run starts.
            for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Peer(run).BaseFile(i).IsOpen()) << "closed before the new run";
            EXPECT_EQ(Peer(run).Hits(), (Counters{0, 0, 0, 0}));
        });
        // A run with degree -1 finds no character and does not end by itself, so the script
        // confirms a close once some text has been read through. Hence the empty memo and the
        // missing end message below.
        if (c.second == -1)  // the empty context is found nowhere: pause it and close
            window.At([&] { return Peer(run).Passes()[0] + Peer(run).Passes()[1] + Peer(run).Passes()[2] + Peer(run).Passes()[3] > 0; },
                      [&] { window.AnswerClose(true); });
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        EXPECT_TRUE(window.ScriptDone());
        EXPECT_GT(newRunTurn, 0);
        EXPECT_EQ(run.Order(), c.second);
        EXPECT_EQ(window.Count(Call::Clear), 2);
        if (c.second == -1) {
            EXPECT_EQ(window.memo, "");
            EXPECT_EQ(window.endMessages, 0);
        } else {
            // After a context run the memo is one character shorter than CharCount, so length 12
            // leaves 11 characters; letter runs show all 12.
            EXPECT_EQ(window.memo.size(), secondIsContext ? 11u : 12u);
            EXPECT_EQ(window.endMessages, 1);
        }
    }
}

// A confirmed close ends the run where it stands, at 10 characters; a cancelled one lets it go on
// to 30. In both cases the state is rsReady afterwards and the texts are closed.
TEST_F(RunControl, ConfirmedCloseUnwindsTheRunWithoutEndMessage)
{
    struct Case {
        const char* name;
        int degree;
        bool paused;
        bool ok;
    };
    const Case cases[] = {
        {"close while running, OK", 0, false, true},
        {"close while running, cancel", 0, false, false},
        {"close while paused, OK", 1, true, true},
        {"close while paused, cancel", 1, true, false},
        {"close during a context run, OK", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost window;
        Engine run(window);
        window.engine = &run;
        run.FormShow(5);
        run.SetTextFolder(QUILLOR_DATA_DIR);
        window.degreeIndex = c.degree;
        window.maxLengthText = "30";
        if (c.paused) {
            window.At(window.WhenCount(10), [&] { window.PressStop(); });
            window.At(window.WhilePaused(), [&] { window.AnswerClose(c.ok); });
            // Two actions wait for the same condition and fire one after the other: the first
            // cancels the close, the second presses Continue. Without the second the pause would
            // not end.
            if (!c.ok) window.At(window.WhilePaused(), [&] { window.PressStop(); });  // stays paused until Continue
        } else {
            window.At(window.WhenCount(10), [&] {
                window.AnswerClose(c.ok);
                EXPECT_EQ(run.RunState(), c.ok ? rsClosing : rsRunning);
            });
        }
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        EXPECT_TRUE(window.ScriptDone());
        EXPECT_EQ(window.closeQuestions, 1);
        EXPECT_EQ(window.lastCloseResult, c.ok);
        EXPECT_EQ(run.RunState(), rsReady);
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Peer(run).BaseFile(i).IsOpen());
        if (c.ok) {
            EXPECT_EQ(window.endMessages, 0);
            EXPECT_EQ(run.CharCount(), 10) << "no character after the close";
            // No end caption is set on a close, so the window keeps the one from the last moment
            // before it.
            EXPECT_EQ(window.windowCaption, c.paused ? text::CaptionPaused : text::CaptionRunning);
        } else {
            EXPECT_EQ(window.endMessages, 1);
            EXPECT_EQ(run.CharCount(), 30);
        }
    }

    // With no run active the answer alone decides.
    host.closeAnswer = false;
    EXPECT_FALSE(engine.CloseQuery());
    EXPECT_EQ(engine.RunState(), rsReady);
    host.closeAnswer = true;
    EXPECT_TRUE(engine.CloseQuery());
    // With no run to unwind, nothing takes the state back to rsReady, so it stays rsClosing.
    EXPECT_EQ(engine.RunState(), rsClosing);
}

// The length is read anew during the run. A value at or below the current count ends it normally,
// with the message, and here even "-5" or an empty text counts as such a value.
TEST_F(RunControl, MaximumLoweredDuringARunEndsItAtTheNextTest)
{
    struct Case {
        int degree;
        int at;  // CharCount when the options dialog changes the length
        std::string length;
    };
    const Case cases[] = {
        {0, 10, "3"}, {1, 10, "10"}, {0, 10, "-5"}, {3, 10, "4"}, {3, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.degree) + ", length '" + c.length + "'");
        FakeHost window;
        Engine run(window);
        window.engine = &run;
        run.FormShow(11);
        run.SetTextFolder(QUILLOR_DATA_DIR);
        window.degreeIndex = c.degree;
        window.maxLengthText = "300";
        window.At(window.WhenCount(c.at), [&] { window.maxLengthText = c.length; });
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        // The letter loop tests right after its event turn; the context loop has
        // its turn at the start of a step, so the step under way still adds its character.
        const int expected = c.degree >= 2 ? c.at + 1 : c.at;
        // At 10 characters a letter run stops with 10. A degree 3 run completes its step and stops
        // with 11, of which the memo shows 10.
        EXPECT_EQ(run.CharCount(), expected);
        EXPECT_EQ(window.memo.size(), static_cast<std::size_t>(c.degree >= 2 ? expected - 1 : expected));
        EXPECT_EQ(window.endMessages, 1);
        EXPECT_EQ(run.RunState(), rsReady);
    }
}

// An empty text and "abc" are read as length 0. The run still begins and ends in the normal way,
// with the message but without inserting anything.
TEST_F(RunControl, LengthZeroEndsAtOnceWithTheEndMessage)
{
    for (const auto& [degree, length] : std::vector<std::pair<int, std::string>>{{0, "0"}, {1, ""}, {0, "abc"}}) {
        SCOPED_TRACE("degree " + std::to_string(degree) + ", length '" + length + "'");
        host.log.clear();
        host.endMessages = 0;
        host.degreeIndex = degree;
        host.maxLengthText = length;
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
        EXPECT_EQ(host.memo, "");
        EXPECT_EQ(engine.CharCount(), 0);
        EXPECT_EQ(host.gaugeMax, 0);
        EXPECT_EQ(host.endMessages, 1);
        EXPECT_EQ(host.Count(Call::Insert), 0);
        EXPECT_EQ(engine.RunState(), rsReady);
    }
}

TEST_F(RunControl, NegativeMaximumIsRefusedAndLeavesAUsableWindow)
{
    // Used after both refusals. It expects exactly one refusal and no end message, so the two
    // counters have to be zeroed before the second use.
    const auto expectUsable = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(host.gaugeRefusals, 1);
        EXPECT_EQ(engine.RunState(), rsReady);
        EXPECT_EQ(host.endMessages, 0);
        EXPECT_TRUE(host.enabled[Control::Button1]);
        EXPECT_TRUE(host.enabled[Control::Start1]);
        EXPECT_FALSE(host.enabled[Control::Button2]);
        EXPECT_FALSE(host.enabled[Control::Stop1]);
        EXPECT_TRUE(host.enabled[Control::ComboBox1]);
        EXPECT_NE(host.windowCaption, text::CaptionRunning);
    };

    host.degreeIndex = 0;
    host.maxLengthText = "-5";
    host.memo = "kept";
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    expectUsable("at Start");
    // The refusal comes before the memo is cleared, so the user's text survives.
    EXPECT_EQ(host.memo, "kept");

    // The window works again: the next Start makes a normal run.
    host.maxLengthText = "15";
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_EQ(host.memo.size(), 15u);
    EXPECT_EQ(host.endMessages, 1);

    // The same refusal when a restart's new run reads the length.
    host.gaugeRefusals = 0;
    host.endMessages = 0;
    host.At(host.WhenCount(5), [&] { host.PressStop(); });
    // The first run was accepted with length 15, and only the restart meets "-5". No end message
    // may appear, neither for the held run nor for the refused one.
    host.At(host.WhilePaused(), [&] {
        host.maxLengthText = "-5";
        host.PressStart();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    expectUsable("at a restart");
}

// Stop is pressed so early that the generator returns before it reaches a place where it would
// hold the pause. The run is then left in rsPaused, EndRun stays silent, and a new run follows
// without any wait.
TEST_F(RunControl, GeneratorReturningWhilePausedStartsANewRunAtOnce)
{
    // A seed whose first context run skips lines, so that PickSeed has event turns.
    std::uint32_t seed = 1;
    while (OpeningSkip(seed) < 5) ++seed;

    struct Case {
        const char* name;
        int degree;
        std::string length;
        long stopAtTurn;     // 1 is BeginRun's turn, the next ones PickSeed's
        // The lowered length stays in the window, so the second run reads it as well and ends
        // without generating a character.
        std::string lowerTo;  // a length set in the same turn, if any
    };
    const Case cases[] = {
        {"Stop in BeginRun's turn, length 0", 0, "0", 1, ""},
        {"Stop in BeginRun's turn, length lowered", 1, "300", 1, "0"},
        {"Stop while the opening is picked, length not above the degree", 12, "5", 3, ""},
        {"Stop while the opening is picked, length lowered", 3, "300", 3, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost window;
        Engine run(window);
        window.engine = &run;
        run.FormShow(seed);
        run.SetTextFolder(QUILLOR_DATA_DIR);
        window.degreeIndex = c.degree;
        window.maxLengthText = c.length;
        window.At(window.AtTurn(c.stopAtTurn), [&] {
            window.PressStop();
            if (!c.lowerTo.empty()) window.maxLengthText = c.lowerTo;
        });
        EXPECT_EQ(run.StartGeneration(), Installation::Intact);
        EXPECT_TRUE(window.ScriptDone());
        EXPECT_EQ(window.waitTurns, 0) << "no pause is held";
        EXPECT_EQ(Windows(window, text::CaptionPaused), 0);
        EXPECT_EQ(window.Count(Call::Clear), 2) << "a second run began at once";
        EXPECT_EQ(window.endMessages, 1) << "only the second run ends with the message";
        EXPECT_EQ(run.RunState(), rsReady);
        // A context run shows its opening of degree - 1 characters even when the length is
        // smaller: degree 12 with length 5 leaves 11 characters, degree 3 leaves 2, and letter
        // runs leave none.
        const int prefix = c.degree >= 2 ? c.degree - 1 : 0;
        EXPECT_EQ(window.memo.size(), static_cast<std::size_t>(prefix));
    }
}

// The fake window fails a test whose pause nobody ends, instead of waiting for ever.
TEST_F(RunControl, PauseThatNoScriptedActionEndsFailsInsteadOfHanging)
{
    host.degreeIndex = 0;
    host.maxLengthText = "50";
    host.At(host.WhenCount(3), [&] { host.PressStop(); });
    // The exception passes out through StartGeneration, so the run is not wound up and the state
    // is still rsPaused.
    EXPECT_THROW((void)engine.StartGeneration(), ScriptError);
    EXPECT_EQ(engine.RunState(), rsPaused);
}

// First applies the rule to single states, then uses it within a run. Equality alone decides:
// order -1 with index -1 may continue, order 0 with index 1 may not.
TEST_F(RunControl, PausedRunContinuesOnlyWithItsOwnDegree)
{
    struct Case {
        TRunState state;
        int order;
        int index;
        std::optional<bool> continueEnabled;  // none: the rule does nothing
    };
    const Case cases[] = {
        {rsPaused, 3, 3, true},      {rsPaused, 3, 5, false},     {rsPaused, 3, -1, false},
        {rsPaused, 0, 1, false},     {rsPaused, -1, -1, true},    {rsPaused, -1, 2, false},
        {rsRunning, 3, 5, std::nullopt}, {rsReady, 3, 5, std::nullopt}, {rsRestart, 3, 5, std::nullopt},
        {rsClosing, 3, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        host.log.clear();
        Peer(engine).RunState() = c.state;
        Peer(engine).Order() = c.order;
        host.degreeIndex = c.index;
        engine.PausedDegreeRule();
        const std::string trace =
            "state " + std::to_string(c.state) + ", Order " + std::to_string(c.order) + ", index " + std::to_string(c.index);
        if (c.continueEnabled) {
            // The empty window and the two cells also require that the rule changes no label, no
            // other control and no window caption.
            ExpectRow(host.log, {trace.c_str(),
                                 std::nullopt,
                                 {{Control::Button2, {std::nullopt, *c.continueEnabled}},
                                  {Control::Stop1, {std::nullopt, *c.continueEnabled}}}});
        } else {
            EXPECT_TRUE(host.log.empty()) << trace;
        }
    }

    // In a run: another degree leaves only New, the own degree brings Continue back.
    Peer(engine).RunState() = rsReady;
    host.degreeIndex = 1;
    host.maxLengthText = "20";
    host.At(host.WhenCount(4), [&] { host.PressStop(); });
    host.At(host.WhilePaused(), [&] {
        host.ChooseDegree(6);
        EXPECT_FALSE(host.enabled[Control::Button2]);
        EXPECT_FALSE(host.enabled[Control::Stop1]);
        host.ChooseDegree(1);
        EXPECT_TRUE(host.enabled[Control::Button2]);
        EXPECT_TRUE(host.enabled[Control::Stop1]);
        host.PressStop();
    });
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_TRUE(host.ScriptDone());
    // Choosing degree 6 and going back to 1 during the pause leaves the run's own degree as it
    // was, since the choice is taken over only when a run begins.
    EXPECT_EQ(engine.Order(), 1);
    EXPECT_EQ(host.memo.size(), 20u);
}

}  // namespace
}  // namespace quillor::testing
