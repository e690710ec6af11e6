// The information per character, against a count done here the plain way.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "entropy.h"
#include "headlesshost.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// Each text as the search reads it: its non-empty lines joined by single blanks.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // A blank goes in only once something stands before it, so empty lines at the start leave
        // no blank there.
        if (!s.empty()) s += ' ';
        s += line;
    }
    return s;
}

// Builds one row per degree from 0 to EntropyTop. Each text is joined and walked on its own, so no
// context runs from the end of one text into the next.
std::vector<EntropyRow> CountedByHand(const std::vector<std::vector<std::string>>& texts, bool caseSensitive)
{
    std::set<char> alphabet;
    std::vector<std::string> joined;
    for (const auto& lines : texts) {
        joined.push_back(Joined(lines));
        // The characters go in unfolded, so the row for degree 0 does not depend on caseSensitive.
        alphabet.insert(joined.back().begin(), joined.back().end());
    }
    std::vector<EntropyRow> rows{{0, alphabet.empty() ? 0.0 : std::log2(double(alphabet.size())), 1, 0}};
    for (int n = 1; n <= EntropyTop; ++n) {
        std::map<std::string, std::map<char, int>> next;
        int total = 0;
        for (const std::string& s : joined)
            for (std::size_t p = 0; p + n <= s.size(); ++p) {
                // For n = 1 this is the empty string, so that row has a single context.
                std::string context = s.substr(p, n - 1);
                // Only a to z in the context are folded; the character that follows is counted as
                // it stands.
                if (!caseSensitive)
                    for (char& c : context) c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
                ++next[context][s[p + n - 1]];
                ++total;
            }
        EntropyRow row{n};
        for (const auto& [context, after] : next) {
            int seen = 0;
            for (const auto& [c, k] : after) seen += k;
            // Share of all places times the surprise within the context. If the only context is
            // seen 4 times, followed 3 times by one character and once by another, the sum is 3/4
            // * log2(4/3) + 1/4 * log2(4), about 0.811 bits.
            for (const auto& [c, k] : after) row.bits += double(k) / total * std::log2(double(seen) / k);
            ++row.contexts;
            // A context seen once has one follower, adds log2(1) = 0 bits and so pulls the row
            // down.
            row.once += seen == 1;
        }
        rows.push_back(row);
    }
    return rows;
}

OwnText Own(const std::vector<std::string>& lines)
{
    std::string raw;
    for (const std::string& line : lines) raw += line + "\n";
    OwnText text;
    std::string error;
    EXPECT_TRUE(ConvertOwnText("fixture.txt", raw, text, error)) << error;
    return text;
}

void ExpectRowsNear(const std::vector<EntropyRow>& got, const std::vector<EntropyRow>& want, const std::string& what)
{
    // The sizes must agree before want is read by got's index. The assertion leaves only this
    // helper, not the calling test.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].n, want[i].n) << what;
        // Sums of doubles may differ in the last digits, so the bits get a tolerance; the counts
        // must match exactly.
        EXPECT_NEAR(got[i].bits, want[i].bits, 1e-9) << what << ", F" << i;
        EXPECT_EQ(got[i].contexts, want[i].contexts) << what << ", F" << i;
        EXPECT_EQ(got[i].once, want[i].once) << what << ", F" << i;
    }
}

TEST(Entropy, EqualsAPlainCountOverSmallTexts)
{
    // Cases that fold together, umlauts that do not, empty lines, a line shorter
    // than the longest context, and a second text whose start no context of the
    // first may run into.
    const std::vector<std::vector<std::string>> texts = {
        {"Der Hund und der Hund", "", "DER hund bellt.", "ab", "\xC4pfel und \xE4pfel"},
        {"und die Katze", "", "", "die katze DIE KATZE"},
    };
    HeadlessHost host;
    Engine engine(host);
    std::string error;
    ASSERT_TRUE(engine.UseOwnTexts({Own(texts[0]), Own(texts[1])}, error)) << error;
    for (const bool caseSensitive : {true, false}) {
        std::vector<EntropyRow> rows;
        ASSERT_EQ(engine.MeasureInformation(caseSensitive, rows), Installation::Intact);
        ExpectRowsNear(rows, CountedByHand(texts, caseSensitive), caseSensitive ? "case on" : "case off");
    }
    // What the fixture is there to show: case off joins contexts, so fewer of them.
    std::vector<EntropyRow> on, off;
    ASSERT_EQ(engine.MeasureInformation(true, on), Installation::Intact);
    ASSERT_EQ(engine.MeasureInformation(false, off), Installation::Intact);
    // Row 3 has contexts of two characters: \"De\", \"DE\" and \"de\" are three with case on and
    // one with case off.
    EXPECT_LT(off[3].contexts, on[3].contexts);
    EXPECT_EQ(on[1].bits, off[1].bits);  // a character alone knows no case switch
}

TEST(Entropy, TheShippedTextsFallFromDegreeToDegree)
{
    HeadlessHost host;
    Engine engine(host);
    engine.SetTextFolder(QUILLOR_DATA_DIR);
    std::vector<EntropyRow> rows;
    ASSERT_EQ(engine.MeasureInformation(true, rows), Installation::Intact);
    // Degrees 0 to 12, one row each, which also makes the reads of rows[12] below valid.
    ASSERT_EQ(rows.size(), 13u);
    // Conditioning on more can only take information away.
    for (int n = 1; n <= EntropyTop; ++n) EXPECT_LE(rows[n].bits, rows[n - 1].bits + 1e-12) << "F" << n;
    EXPECT_GT(rows[1].bits, 4.0);
    EXPECT_LT(rows[12].bits, 0.5);
    EXPECT_GT(rows[12].once, rows[12].contexts / 2);
}

TEST(Entropy, ChangedTextsAreSaidAsAtARunsStart)
{
    TempDir dir;
    // All four files exist under their expected names but hold other bytes, which must be told
    // apart from a folder without them.
    for (int i = 1; i <= 4; ++i) WriteBytes(dir.File(BaseTexts[i - 1].FileName), "nicht der Text\r\n");
    HeadlessHost host;
    Engine engine(host);
    engine.SetTextFolder(dir.Path());
    std::vector<EntropyRow> rows;
    EXPECT_EQ(engine.MeasureInformation(true, rows), Installation::TextsChanged);
    engine.SetTextFolder(dir.File("none"));
    EXPECT_EQ(engine.MeasureInformation(true, rows), Installation::TextsNotFound);
}

// The window may ask during a pause, in one of the run's event turns: the run
// goes on as if nobody had asked.
class AskingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    Engine* engine = nullptr;
    // No shown count is negative, so -1 means not to ask.
    int askAt = -1;
    void ShowProgress(int charCount, const std::string&) override { count_ = charCount; }
    bool ProcessEvents() override
    {
        if (count_ != askAt || !engine) return false;
        std::vector<EntropyRow> rows;
        // The question uses the opposite case setting, so anything it left behind in the run's
        // state could change the text. It throws because gtest's fatal assertions need a function
        // returning void.
        if (engine->MeasureInformation(!Options().CaseSensitive, rows) != Installation::Intact)
            throw std::runtime_error("texts broken");
        // Asks once only, and leaves the mark by which the test sees that the question was put.
        askAt = -1;
        return true;
    }

private:
    int count_ = 0;
};

TEST(Entropy, AskedDuringARunLeavesTheRunAsItWas)
{
    for (const bool lineSearch : {false, true})
        for (const int degree : {3, 9}) {
            std::string texts[2];
            for (const bool ask : {false, true}) {
                AskingHost host({degree, "400", true, false});
                Engine engine(host);
                host.engine = &engine;
                // Halfway through the 400 characters, so there is text before the question and
                // text after it to compare.
                host.askAt = ask ? 200 : -1;
                engine.SetTextFolder(QUILLOR_DATA_DIR);
                engine.SetLineSearch(lineSearch);
                engine.FormShow(4242);
                ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
                // With ask set, this fails if no event turn came at count 200; without it the
                // comparison below would prove nothing.
                EXPECT_EQ(host.askAt, -1);
                texts[ask] = host.Text();
            }
            EXPECT_EQ(texts[0], texts[1]) << "degree " << degree << ", line search " << lineSearch;
        }
}

}  // namespace
}  // namespace quillor::testing
