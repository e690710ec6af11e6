// Every run over own texts ends: a search either finds its context within a
// bounded number of passes through the texts or is found to be at a dead end.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "headlesshost.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// With the texts' ends in reach, a search that can end ends within a few rounds
// through them; the rotation's draws make it rarely more than a dozen.
constexpr int PassesPerSearch = 200;

// Stops a run whose search reads the texts round more often than that.
class BoundedHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    Engine* engine = nullptr;
    bool searchedTooLong = false;

    void ShowProgress(int, const std::string&) override { passes_ = 0; }
    void ShowPasses(const Counters& passes) override
    {
        HeadlessHost::ShowPasses(passes);
        if (++passes_ == PassesPerSearch) {
            searchedTooLong = true;
            engine->StopContinue();
        }
    }
    void WaitForEvents() override { engine->CloseQuery(); }

private:
    int passes_ = 0;
};

const std::vector<std::string> Words = {"der", "die", "und", "Tag", "ein", "eine", "Stadt", "kurz,", "so", "."};

// A text as a teacher might bring it: a piece of a shipped text cut anywhere,
// or a few lines of recurring words; sometimes with empty lines at its end.
std::string RandomRawText(std::mt19937& rng, const std::vector<std::string>& shipped)
{
    std::string raw;
    if (rng() % 3) {
        const std::string& from = shipped[rng() % shipped.size()];
        const std::size_t size = std::uniform_int_distribution<std::size_t>(60, 1500)(rng);
        raw = from.substr(std::uniform_int_distribution<std::size_t>(0, from.size() - size)(rng), size);
    } else {
        const int lines = std::uniform_int_distribution<int>(1, 8)(rng);
        for (int l = 0; l < lines; ++l) {
            const int words = std::uniform_int_distribution<int>(1, 10)(rng);
            for (int w = 0; w < words; ++w) raw += (w ? " " : "") + Words[rng() % Words.size()];
            raw += "\n";
        }
    }
    if (rng() % 5 == 0) raw += "\n\n";
    return raw;
}

TEST(RunsEnd, EveryRunOverRandomOwnTextsEndsInBoundedSearches)
{
    std::vector<std::string> shipped;
    for (int i = 1; i <= 4; ++i) shipped.push_back(ReadBytes(DataFile(i)));
    std::mt19937 rng(31337);
    int runs = 0, deadEnds = 0;
    for (int set = 0; set < 160; ++set) {
        std::vector<OwnText> own(std::uniform_int_distribution<std::size_t>(1, 5)(rng));
        for (OwnText& text : own) {
            std::string error;
            ASSERT_TRUE(ConvertOwnText("own.txt", RandomRawText(rng, shipped), text, error)) << error;
        }
        for (int k = 0; k < 8; ++k) {
            const int degree = std::uniform_int_distribution<int>(2, 12)(rng);
            bool serves = true;
            for (const OwnText& text : own) serves = serves && !OwnTextTooSmall(MeasureOwnText(text), degree);
            if (!serves) continue;
            const int length = std::uniform_int_distribution<int>(60, 600)(rng);
            const std::uint32_t seed = rng();
            const bool caseSensitive = rng() % 2;
            std::string texts[2];
            for (const bool lineSearch : {false, true}) {
                BoundedHost host({degree, std::to_string(length), caseSensitive, false});
                Engine engine(host);
                host.engine = &engine;
                std::string error;
                ASSERT_TRUE(engine.UseOwnTexts(own, error)) << error;
                engine.SetLineSearch(lineSearch);
                engine.FormShow(seed);
                ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
                ++runs;
                deadEnds += engine.EndedAtDeadEnd();
                std::ostringstream what;
                what << own.size() << " texts (set " << set << "), degree " << degree << ", length " << length
                     << ", case " << caseSensitive << ", seed " << seed << (lineSearch ? ", line search" : "");
                EXPECT_FALSE(host.searchedTooLong) << what.str() << ": a search went on after "
                                                   << PassesPerSearch << " passes, at '" << engine.Context() << "'";
                texts[lineSearch] = host.Text();
            }
            ASSERT_EQ(texts[0], texts[1]) << "set " << set << ", degree " << degree << ", seed " << seed;
        }
    }
    EXPECT_GT(runs, 2000);
    EXPECT_GT(deadEnds, 0);  // the texts are small enough to reach their ends
}

}  // namespace
}  // namespace quillor::testing
