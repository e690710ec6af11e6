#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>

#include "headlesshost.h"
#include "hitrow.h"
#include "owntexts.h"
#include "tests/support/EngineTestPeer.h"

namespace quillor::testing {
namespace {

// The row against a plain model (a deque and a map) over long random runs of
// a few contexts, so that contexts come again, rows are cut at any place, the
// table fills with slots of dropped hits and is made again, and is cleared now
// and then: every question gets the model's answer.
TEST(Circle, FindsEachContextWhereThePlainModelHasIt)
{
    std::mt19937 rng(3);
    for (const int contexts : {3, 40, 5000}) {
        HitRow row;
        std::deque<std::string> model;
        std::map<std::string, std::size_t> at;  // where each context stands, counted from the model's first ever
        std::size_t base = 0;
        for (int step = 0; step < 200000; ++step) {
            // Of 2 to 13 bytes, as the contexts of every degree are.
            const int id = std::uniform_int_distribution<int>(1, contexts)(rng);
            const std::string context = "c" + std::to_string(id) + std::string(id % 9, '.');
            const auto it = at.find(context);
            const std::size_t expected = it == at.end() ? HitRow::None : it->second - base;
            ASSERT_EQ(row.Find(context), expected) << contexts << " contexts, step " << step << ", " << context;
            ASSERT_EQ(row.Size(), model.size());
            // Cut the row through the found hit, or anywhere when there is none.
            std::size_t k = 0;
            if (expected != HitRow::None)
                k = std::uniform_int_distribution<std::size_t>(expected + 1, model.size())(rng);
            else if (rng() % 3 == 0)
                k = std::uniform_int_distribution<std::size_t>(0, model.size())(rng);
            row.DropFront(k);
            for (std::size_t d = 0; d < k; ++d) {
                at.erase(model.front());
                model.pop_front();
            }
            base += k;
            row.Push();
            at[context] = base + model.size();
            model.push_back(context);
            ASSERT_EQ(row[row.Size() - 1].Context(), context);
            if (rng() % 20000 == 0) {
                row.Clear();
                model.clear();
                at.clear();
                base = 0;
            }
        }
    }
}

// A hit is forced only when no join of a text's end to a line can make its
// context: asked of an earlier hit while another context is searched, the
// join is looked for with the earlier one, folded when case is ignored.
TEST(Circle, AHitIsForcedOnlyWhenNoJoinCanMakeItsContext)
{
    for (const bool joinable : {true, false}) {
        for (const bool caseSensitive : {true, false}) {
            SCOPED_TRACE(std::string(joinable ? "a line begins with cd" : "none does") + ", case " +
                         (caseSensitive ? "on" : "off"));
            // "b cd" stands in one line only, with a character behind it; the
            // text's last line ends with "b", so a join to a line that begins
            // with "cd" makes it too.
            std::string raw = "xb cdy\nqqqq\n";
            if (joinable) raw += "cdz\n";
            raw += "das Ende ab\n";
            std::vector<OwnText> own(1);
            std::string error;
            ASSERT_TRUE(ConvertOwnText("own.txt", raw, own[0], error)) << error;
            HeadlessHost host({3, "300", caseSensitive, false});
            Engine engine(host);
            ASSERT_TRUE(engine.UseOwnTexts(own, error)) << error;
            EngineTestPeer peer(engine);
            ASSERT_EQ(peer.OpenBaseTexts(), Installation::Intact);
            peer.RunState() = rsRunning;
            ASSERT_EQ(peer.FindNextChar("qqq"), std::optional<char>('q'));  // another context searched before
            EXPECT_EQ(peer.HitIsForced("b cd", caseSensitive), !joinable);
            peer.CloseBaseTexts();
        }
    }
}

// The answers kept for contexts asked before hold for one case mode and the
// texts they were found in: "b cd" stands in one line of the first texts with
// case told apart, in two lines when it is ignored ("B CD"), and in two lines
// of the second texts either way. Each question gets the answer asked afresh,
// in whatever order the modes and texts come.
TEST(Circle, KeptAnswersFollowTheCaseModeAndTheTexts)
{
    const auto own = [](const std::string& raw) {
        std::vector<OwnText> texts(1);
        std::string error;
        EXPECT_TRUE(ConvertOwnText("own.txt", raw, texts[0], error)) << error;
        return texts;
    };
    const std::vector<OwnText> once = own("xb cdy\nqqqq\nXB CDW\ndas Ende ab\n");
    const std::vector<OwnText> twice = own("xb cdy\nqqqq\nxb cdw\ndas Ende ab\n");
    HeadlessHost host({5, "300", true, false});
    Engine engine(host);
    EngineTestPeer peer(engine);
    std::string error;
    struct Step {
        const std::vector<OwnText>* texts;
        bool caseSensitive;
        bool forced;
    };
    const Step steps[] = {
        {&once, true, true},   {&once, false, false}, {&once, true, true},    {&twice, true, false},
        {&twice, false, false}, {&once, false, false}, {&once, true, true},   {&once, true, true},
    };
    const std::vector<OwnText>* inUse = nullptr;
    for (const Step& step : steps) {
        if (step.texts != inUse) {
            ASSERT_TRUE(engine.UseOwnTexts(*step.texts, error)) << error;
            inUse = step.texts;
        }
        ASSERT_EQ(peer.OpenBaseTexts(), Installation::Intact);
        EXPECT_EQ(peer.HitIsForced("b cd", step.caseSensitive), step.forced) << "asked afresh";
        EXPECT_EQ(peer.KnownForced("b cd", step.caseSensitive), step.forced)
            << (step.texts == &once ? "first" : "second") << " texts, case " << (step.caseSensitive ? "on" : "off");
        peer.CloseBaseTexts();
    }
}

}  // namespace
}  // namespace quillor::testing
