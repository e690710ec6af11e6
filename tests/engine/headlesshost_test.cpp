// The host of a run without a window: its text buffer, the run options it
// hands out, and what it remembers of the displays.
#include "headlesshost.h"

#include <gtest/gtest.h>

namespace quillor {
namespace {

TEST(HeadlessHost, TextBufferBehavesLikeTheTextArea)
{
    HeadlessHost host;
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
    host.ClearText(3);
    host.InsertText("neu");
    EXPECT_EQ(host.Text(), "neu");
}

TEST(HeadlessHost, RunOptionsAreWhatTheEngineReads)
{
    HeadlessHost host({7, "$10", false, true});
    EXPECT_EQ(host.DegreeIndex(), 7);
    EXPECT_EQ(host.MaxLengthText(), "$10");
    EXPECT_FALSE(host.CaseSensitive());
    EXPECT_TRUE(host.EndWithPoint());
}

TEST(HeadlessHost, RemembersTheCountersLastShown)
{
    HeadlessHost host;
    host.ShowHits({1, 2, 3, 4});
    host.ShowPasses({5, 6, 7, 8});
    host.ShowHits({9, 2, 3, 4});
    EXPECT_EQ(host.ShownHits(), (Counters{9, 2, 3, 4}));
    EXPECT_EQ(host.ShownPasses(), (Counters{5, 6, 7, 8}));
}

TEST(HeadlessHost, GaugeRefusesANegativeMaximumSilently)
{
    HeadlessHost host;
    EXPECT_TRUE(host.SetGaugeMax(0));
    EXPECT_TRUE(host.SetGaugeMax(2147483647));
    EXPECT_FALSE(host.GaugeRefused());
    EXPECT_FALSE(host.SetGaugeMax(-1));
    EXPECT_TRUE(host.GaugeRefused());
}

}  // namespace
}  // namespace quillor
