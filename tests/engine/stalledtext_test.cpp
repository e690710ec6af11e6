// A base text that never answers, as one on a stalled network mount: the read
// waits on a thread of its own while the window keeps its events, Stop and
// close work, and without a window the read is given up in the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/EngineFixtures.h"
#include "tests/support/StalledFile.h"

namespace quillor::testing {
namespace {

using test::StalledFile;

class StalledText : public ::testing::Test {
protected:
    StalledText()
    {
        std::filesystem::create_directory(mount_.File("mnt"));
        stalled_.emplace(mount_.File("mnt"));
    }

    // The shipped texts in a folder, Btxt2.bxt a link to the stalled file.
    void TextsWithAStalledOne()
    {
        for (int i = 1; i <= 4; ++i)
            if (i != 2) std::filesystem::copy_file(DataFile(i), texts_.File(BaseTexts[i - 1].FileName));
        std::filesystem::create_symlink(stalled_->Path(), texts_.File(BaseTexts[1].FileName));
    }

    TempDir mount_, texts_;
    std::optional<StalledFile> stalled_;
};

TEST_F(StalledText, AReadThatNeverAnswersIsWaitedForPatientlyAndGivenUp)
{
    if (!stalled_->Mounted()) GTEST_SKIP() << "no FUSE mount here (it needs root and /dev/fuse)";
    BaseTextReader reader;
    ASSERT_TRUE(reader.Open(stalled_->Path()));
    int turns = 0;
    reader.SetPatience([&] { return ++turns < 10; });
    EXPECT_TRUE(reader.AtEnd()) << "the data ends where the read was given up";
    EXPECT_TRUE(reader.GaveUp());
    EXPECT_EQ(turns, 10);
    EXPECT_GE(stalled_->ReadsAsked(), 1);
    // Asked again, it waits again: the stalled thread is left behind.
    turns = 0;
    reader.Rewind();
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.GaveUp());
    EXPECT_EQ(turns, 10);
}

TEST_F(StalledText, TheWindowKeepsItsEventsStopPausesAndCloseEndsTheRun)
{
    if (!stalled_->Mounted()) GTEST_SKIP() << "no FUSE mount here (it needs root and /dev/fuse)";
    TextsWithAStalledOne();
    for (bool lineSearch : {false, true}) {
        SCOPED_TRACE(lineSearch);
        FakeHost host;
        Engine engine(host);
        host.engine = &engine;
        engine.FormShow(7);
        engine.SetTextFolder(texts_.Path());
        engine.SetLineSearch(lineSearch);
        host.degreeIndex = 5;
        long pausedAt = 0;
        host.At(host.AtTurn(20), [&] { host.PressStop(); });
        host.At([&] { return engine.RunState() == rsPaused; }, [&] { pausedAt = host.turns; });
        host.At([&] { return pausedAt > 0 && host.turns >= pausedAt + 20; }, [&] { host.AnswerClose(true); });
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact) << "closed, not a broken installation";
        EXPECT_TRUE(host.ScriptDone());
        // Taken at once; the pause shows where the run next looks for one, after the read.
        EXPECT_GT(pausedAt, 0) << "Stop came through while the text did not answer";
        EXPECT_EQ(host.lastCloseResult, true);
        EXPECT_EQ(engine.RunState(), rsReady);
        EXPECT_EQ(host.memo, "");
        EXPECT_EQ(host.endMessages, 0);
        EXPECT_FALSE(Peer(engine).BaseFile(2).IsOpen());
    }
}

}  // namespace
}  // namespace quillor::testing
