/*
 * Checks what the command-line host lets out: text as UTF-8 through a TextOutput, messages to a
 * separate error stream. Host tests drive TerminalHost directly and read the bytes back from a
 * temporary file or a pipe, where buffering decides when they appear. The installation test goes
 * through RunQuillorGen instead and compares exit status, message and output together. The last
 * test is pure arithmetic on time points passed in, so it does not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "basetext.h"
#include "cli/ClockSeed.h"
#include "TestSupport.h"
#include "cli/QuillorGen.h"
#include "cli/TerminalHost.h"
#include "tests/support/TempDir.h"

namespace quillor {
namespace {

using test::TempFile;

TEST(TerminalHost, TextGoesToTheOutputInTheOrderMade)
{
    std::ostringstream err;
    const TempFile file;
    TextOutput out(file.Descriptor(), true);
    TerminalHost host({}, out, err);
    host.ClearText(3);  // the start of the run
    host.InsertText("Abcd");
    host.SetCaret(2);  // only ever the end here: nobody can pause
    host.InsertText("\xE4");
    // Short text stays in the buffer until here, so the file can be compared only afterwards.
    out.Finish();
    EXPECT_EQ(file.Contents(), "Abcd\xC3\xA4");
    // Counts characters taken in, not bytes written: four letters and one \xE4 make 5, though the
    // file holds 6 bytes.
    EXPECT_EQ(out.Characters(), 5u);
    EXPECT_EQ(err.str(), "");
}

// Text that has waited is the one event here: the engine asks for a turn only
// when it is due, and that turn sends it.
TEST(TerminalHost, AskedForATurnWhenWaitingTextIsDueAndSendsItThen)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // A zero timeout makes this a look at the pipe that never blocks.
    const auto readable = [&ends] {
        pollfd p{ends[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    std::ostringstream err;
    {
        // With a day's delay the text cannot fall due. Leaving the block without Finish drops the
        // 'a', so the pipe is still empty for the second output, which has its own duplicate of
        // the write end.
        TextOutput out(::dup(ends[1]), true, std::chrono::hours(24));
        TerminalHost host({}, out, err);
        host.InsertChar('a');
        EXPECT_FALSE(static_cast<Host&>(host).TurnMayHaveWork());
    }
    TextOutput out(::dup(ends[1]), true, std::chrono::milliseconds(10));
    TerminalHost terminal({}, out, err);
    Host& host = terminal;
    host.InsertChar('\xE4');
    // A guard against a hang, not a measure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!host.TurnMayHaveWork() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(host.TurnMayHaveWork());
    // Asking whether a turn is due must not itself write anything.
    EXPECT_FALSE(readable()) << "went out before its turn";
    EXPECT_FALSE(host.ProcessEvents()) << "nothing the engine reads can have changed";
    // Stops the test here if the pipe is empty, since the read below would then block.
    ASSERT_TRUE(readable());
    char got[8];
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(::read(ends[0], got, sizeof got))), "\xC3\xA4");
    out.Finish();
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(TerminalHost, GaugeRefusesANegativeMaximumWithItsRangeMessage)
{
    std::ostringstream err;
    // No text is written in this test, so an invalid descriptor will do.
    TextOutput unused(-1, true);
    TerminalHost host({}, unused, err);
    EXPECT_TRUE(host.SetGaugeMax(0));
    EXPECT_TRUE(host.SetGaugeMax(2147483647));
    EXPECT_FALSE(host.GaugeRefused());
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(host.SetGaugeMax(-5));
    EXPECT_TRUE(host.GaugeRefused());
    EXPECT_EQ(err.str(), "Wert mu\xC3\x9F zwischen 1 und 2147483647 liegen.\n");
}

// The engine returns a broken installation; quillor-gen says it in UTF-8 and
// ends with exit status 3, writing no text.
TEST(QuillorGen, ABrokenInstallationIsSaidInUtf8AndEndsWithThree)
{
    struct Case {
        const char* name;
        bool change;  // else the folder is left empty
        std::string said;
    };
    const Case cases[] = {
        {"missing", false, "quillor-gen: base texts not found in '%': missing Btxt1.bxt, Btxt2.bxt, Btxt3.bxt, Btxt4.bxt\n"},
        {"changed", true,
         "Achtung: Die Basistexte sind ver\xC3\xA4ndert worden. Quillor muss neu installiert werden.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir texts;
        if (c.change) {
            for (const BaseTextInfo& info : BaseTexts)
                std::filesystem::copy_file(std::filesystem::path(QUILLOR_DATA_DIR) / info.FileName,
                                           texts / info.FileName);
            // All four files are present, but the second is one byte longer. The temporary stream
            // closes at the end of this statement, so the byte is in the file before the run
            // starts.
            std::ofstream(texts / BaseTexts[1].FileName, std::ios::binary | std::ios::app) << "X";
        }
        const test::TempFile out;
        std::ostringstream err;
        EXPECT_EQ(RunQuillorGen({"--texts", texts.Path().string(), "--seed", "1"}, out.Descriptor(), err),
                  ExitBrokenInstall);
        std::string said = c.said;
        // The folder's name is known only at run time and takes the place of '%'; the "changed"
        // message has none and stays as it is.
        if (const auto at = said.find('%'); at != std::string::npos) said.replace(at, 1, texts.Path().string());
        EXPECT_EQ(err.str(), said);
        EXPECT_EQ(out.Contents(), "");
    }
}

TEST(ClockSeed, IsMillisecondsSinceMidnightUtc)
{
    using namespace std::chrono;
    struct Case {
        sys_time<milliseconds> when;
        std::uint32_t seed;
    };
    const sys_days day = sys_days{year{2024} / March / 9};
    // The third case is 3600000 + 120000 + 3000 + 456 = 3723456. The time before 1970 must round
    // down to its own day's midnight, giving 86400000 - 1, where rounding towards zero would leave
    // -1.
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
