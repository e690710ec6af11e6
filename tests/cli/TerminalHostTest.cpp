/*
 * Drives a TerminalHost directly, without an engine, and checks its text buffer, its messages and
 * the values it hands out or remembers. The messages go to a string stream, so a test can compare
 * them byte for byte. The clock seed is checked with fixed times instead of the real clock.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/ClockSeed.h"
#include "cli/TerminalHost.h"
#include "engine.h"

namespace quillor {
namespace {

TEST(TerminalHost, TextBufferBehavesLikeTheTextArea)
{
    // Declared before the host, which goes on writing to it, so that it outlives the host.
    std::ostringstream err;
    TerminalHost host({}, err);
    host.InsertText("Abcd");
    host.SetCaret(2);
    host.InsertText("XY");  // inserted at the caret, nothing replaced
    EXPECT_EQ(host.Text(), "AbXYcd");
    host.InsertText("Z");  // the caret moved behind the inserted text
    EXPECT_EQ(host.Text(), "AbXYZcd");
    host.SetCaret(100);  // past the end is the end
    host.InsertText("!");
    EXPECT_EQ(host.Text(), "AbXYZcd!");
    host.SetCaret(-3);
    host.InsertText("<");
    EXPECT_EQ(host.Text(), "<AbXYZcd!");
    host.ClearText();
    host.InsertText("neu");
    EXPECT_EQ(host.Text(), "neu");
    EXPECT_EQ(err.str(), "");
}

TEST(TerminalHost, GaugeRefusesANegativeMaximumWithItsRangeMessage)
{
    std::ostringstream err;
    TerminalHost host({}, err);
    EXPECT_TRUE(host.SetGaugeMax(0));
    EXPECT_TRUE(host.SetGaugeMax(2147483647));
    EXPECT_FALSE(host.GaugeRefused());
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(host.SetGaugeMax(-5));
    EXPECT_TRUE(host.GaugeRefused());
    // The two escaped bytes are one sharp s in UTF-8.
    EXPECT_EQ(err.str(), "Wert mu\xC3\x9F zwischen 1 und 2147483647 liegen.\n");
}

TEST(TerminalHost, FatalInstallErrorSaysItInUtf8AndEndsTheRun)
{
    std::ostringstream err;
    TerminalHost host({}, err);
    EXPECT_THROW(host.FatalInstallError(text::TextsChanged), InstallBroken);
    EXPECT_EQ(err.str(), "Achtung: Die Basistexte sind ver\xC3\xA4ndert worden. Quillor muss neu installiert werden.\n");
}

TEST(TerminalHost, RunOptionsAreWhatTheEngineReads)
{
    std::ostringstream err;
    // The two switches differ, so that mixing them up between the options and the host would show.
    TerminalHost host({7, "$10", false, true}, err);
    EXPECT_EQ(host.DegreeIndex(), 7);
    EXPECT_EQ(host.MaxLengthText(), "$10");
    EXPECT_FALSE(host.CaseSensitive());
    EXPECT_TRUE(host.EndWithPoint());
}

TEST(TerminalHost, RemembersTheCountersLastShown)
{
    std::ostringstream err;
    TerminalHost host({}, err);
    host.ShowHits({1, 2, 3, 4});
    host.ShowPasses({5, 6, 7, 8});
    // Only the first hit counter changes; the passes must keep their own values.
    host.ShowHits({9, 2, 3, 4});
    EXPECT_EQ(host.ShownHits(), (Counters{9, 2, 3, 4}));
    EXPECT_EQ(host.ShownPasses(), (Counters{5, 6, 7, 8}));
}

TEST(ClockSeed, IsMillisecondsSinceMidnightUtc)
{
    using namespace std::chrono;
    struct Case {
        sys_time<milliseconds> when;
        std::uint32_t seed;
    };
    const sys_days day = sys_days{year{2024} / March / 9};
    // The third row is 1 * 3600000 + 2 * 60000 + 3 * 1000 + 456. The row before 1970 needs
    // rounding down to the day: truncating toward zero would leave -1 instead of the end of the
    // previous day.
    const Case cases[] = {
        {sys_time<milliseconds>{}, 0},
        {day, 0},
        {day + hours{1} + minutes{2} + seconds{3} + milliseconds{456}, 3723456},
        {day + hours{23} + minutes{59} + seconds{59} + milliseconds{999}, 86399999},
        {sys_time<milliseconds>{milliseconds{-1}}, 86399999},  // the last moment of 31 Dec 1969
    };
    for (const Case& c : cases) EXPECT_EQ(MillisecondsSinceMidnightUtc(c.when), c.seed);
    // Below a millisecond does not count.
    EXPECT_EQ(MillisecondsSinceMidnightUtc(day + microseconds{1999}), 1u);
}

}  // namespace
}  // namespace quillor
