/*
 * Checks how letters are picked at degrees 0 and 1, where no text is searched, and how they are
 * put into upper or lower case. The fixture reaches into the engine through Peer and sets the
 * generator's seed so that the next draw is a chosen one, either for a single pick or before each
 * character of a whole run. The seed has to be set right before the draw it is meant for, since a
 * draw moves it on. Longer runs then check the text and the displays together, and a last test
 * compares the folding of eight bytes at once with the folding of single bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "letters.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// The alphabet and its frequencies as the letter table gives them, typed in
// again here so that a slip in the engine's copy shows.
const std::string Alphabet = " ENRISTDHAULCGMOBZWFKV\xDCP\xC4\xD6JYQX";
// Paired with Alphabet by position: 0.15149 belongs to the space, 0.147004 to E, 0.000129 to X.
// The sum is 0.999985, so a share of 0.000015 is left over.
const double Frequency[30] = {
    0.15149,  0.147004, 0.088351, 0.068577, 0.06377,  0.053881, 0.04731,  0.043854, 0.043554, 0.043309,
    0.031877, 0.029312, 0.026733, 0.026672, 0.021336, 0.017717, 0.015972, 0.014225, 0.014201, 0.013598,
    0.009558, 0.00735,  0.005799, 0.004992, 0.004907, 0.002547, 0.001645, 0.000173, 0.000142, 0.000129,
};

class Letters : public EngineTest {
protected:
    // Makes one pick with r as the next draw. charCount is the number of characters already there;
    // it matters because a pick at 1, the second character, excludes the space.
    char PickWith(int order, int charCount, double r)
    {
        Peer(engine).Order() = order;
        Peer(engine).CharCount() = charCount;
        Peer(engine).Rng().SetSeed(SeedForReal(r));
        return Peer(engine).PickLetter();
    }

    // Plays a degree 0 run in which the k-th draw gives the k-th symbol of `draws`.
    void RunWithDraws(const std::string& draws)
    {
        host.degreeIndex = 0;
        // One character per draw, so the run ends when the draws are used up.
        host.maxLengthText = std::to_string(draws.size());
        // The draw for character t comes right after event turn t (BeginRun's
        // turn, then the turn after each character).
        host.onTurn = [this, draws] {
            // Turns count from 1, so turn t prepares draws[t - 1]. The turn after the last
            // character has t = draws.size() + 1 and is left alone by the bound below. The caller
            // must set host.turns to 0 before a further run, and draws may hold only the first 29
            // symbols, since X is out of reach of a draw from 29. The string is captured by value
            // because the hook stays in the host after this function returns.
            const auto t = static_cast<std::size_t>(host.turns);
            if (t <= draws.size())
                Peer(engine).Rng().SetSeed(SeedForInt(29, static_cast<std::uint32_t>(Alphabet.find(draws[t - 1]))));
        };
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    }
};

TEST_F(Letters, TheEnginesTableIsTheLetterTable)
{
    // Inside the fixture's tests its own name hides the table's, hence the namespace in front.
    EXPECT_EQ(quillor::Letters, Alphabet);
    double total = 0;
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(LetterFreq[i], Frequency[i]) << "position " << i + 1;
        total += Frequency[i];
    }
    EXPECT_NEAR(total, 0.999985, 1e-12);
}

TEST_F(Letters, DegreeOneWalkGivesTheLetterOfEachDraw)
{
    struct Case {
        double r;
        int charCount;
        char expected;
    };
    // The bounds come from taking the shares off 0.999985 in turn: the space starts at 0.999985 -
    // 0.15149 = 0.848495, E at 0.848495 - 0.147004 = 0.701491. At the second character E reaches
    // from 0.701491 to the top.
    const Case cases[] = {
        {0.9, 0, ' '},          // first character: a large draw is a space
        {0.9, 1, 'E'},          // second character: the space's share goes to E
        {0.9, 7, ' '},
        {0.0, 0, 'X'},          // the smallest draw gives the last symbol
        {0.0, 1, 'X'},
        {0.8, 0, 'E'},          // 0.701491 <= 0.8 < 0.848495
        {0.8, 1, 'E'},
        {0.8484951, 0, ' '},    // just above the space's lower bound
        {0.8484949, 0, 'E'},
        {0.9999999, 1, 'E'},
        {0.7014911, 1, 'E'},
        {0.7014909, 1, 'N'},
        {0.000128, 0, 'X'},     // X for r < 0.000129
        {0.000130, 0, 'Q'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickWith(1, c.charCount, c.r), c.expected) << "r = " << c.r << ", CharCount " << c.charCount;
}

// Symbol i is drawn for 0.999985 - S(i) <= r < 0.999985 - S(i-1).
TEST_F(Letters, DegreeOneWalkCoversEverySymbolInItsInterval)
{
    double before = 0;  // S(i - 1)
    for (int i = 0; i < 30; ++i) {
        const double after = before + Frequency[i];
        const double low = 0.999985 - after;
        const double high = 0.999985 - before;
        // The middle keeps clear of rounding at the bounds. For X the lower bound is 0 up to
        // rounding and might come out slightly negative, so it is held at 0.
        const double middle = (std::max(low, 0.0) + high) / 2;
        EXPECT_EQ(PickWith(1, 0, middle), Alphabet[i]) << "position " << i + 1;
        // The space is left out, as the second character cannot be one.
        if (i > 0) {
            EXPECT_EQ(PickWith(1, 1, middle), Alphabet[i]) << "position " << i + 1 << ", second character";
        }
        before = after;
    }
}

TEST_F(Letters, DegreeZeroMapsEachDrawToOneOfTheFirst29Symbols)
{
    for (std::uint32_t k = 0; k < 29; ++k) {
        Peer(engine).Order() = 0;
        Peer(engine).Rng().SetSeed(SeedForInt(29, k));
        const std::uint32_t before = Peer(engine).Rng().Seed();
        EXPECT_EQ(Peer(engine).PickLetter(), Alphabet[k]) << "draw " << k;
        // A second generator from the same seed, moved on by one draw, must end at the same seed
        // as the engine's.
        Random once(before);
        once.Real();
        EXPECT_EQ(Peer(engine).Rng().Seed(), once.Seed()) << "one draw per letter";
    }
}

TEST_F(Letters, DegreeZeroDrawsAll29SymbolsEvenlyAndNeverX)
{
    Peer(engine).Order() = 0;
    Peer(engine).Rng().SetSeed(2024);
    std::map<char, int> counts;
    const int draws = 29 * 400;
    for (int i = 0; i < draws; ++i) ++counts[Peer(engine).PickLetter()];
    EXPECT_EQ(counts.count('X'), 0u);
    // A symbol enters the map only when picked, so 29 entries without X mean that each of the
    // others came up.
    EXPECT_EQ(counts.size(), 29u);
    for (const auto& [symbol, n] : counts) {
        EXPECT_NE(Alphabet.find(symbol), std::string::npos);
        // The limits lie about five standard deviations from 400, and the fixed seed makes the
        // counts the same on each run.
        EXPECT_GT(n, 300) << "symbol '" << symbol << "'";  // 400 expected, sd about 20
        EXPECT_LT(n, 500) << "symbol '" << symbol << "'";
    }
}

TEST_F(Letters, CapitalisationFollowsSpacesAndTheStart)
{
    struct Case {
        std::string draws;
        std::string text;
        std::string context;
        bool capitalizeNext;
    };
    const Case cases[] = {
        {"EN RI", "En Ri", "i", false},
        {" EN", " En", "n", false},
        {"  E", "  E", "E", false},                           // several spaces in a row
        {"A\xDC\xC4\xD6 \xDC", "A\xFC\xE4\xF6 \xDC", "\xDC", false},  // umlauts lower-cased too
        {"EN ", "En ", " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("draws '" + c.draws + "'");
        // The host serves all cases: the log is counted below and the turns choose the draws, so
        // both start afresh.
        host.log.clear();
        host.turns = 0;
        RunWithDraws(c.draws);
        EXPECT_EQ(host.memo, c.text);
        EXPECT_EQ(engine.Context(), c.context);
        EXPECT_EQ(Peer(engine).CapitalizeNext(), c.capitalizeNext);
        EXPECT_EQ(engine.CharCount(), static_cast<int>(c.draws.size()));
        EXPECT_EQ(host.Count(Call::Insert), static_cast<int>(c.draws.size())) << "one character at a time";
    }
}

TEST_F(Letters, RunOfBothDegreesFillsTheMaximumLength)
{
    for (int degree : {0, 1}) {
        SCOPED_TRACE("degree " + std::to_string(degree));
        host.degreeIndex = degree;
        host.maxLengthText = "300";
        host.endMessages = 0;
        EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
        EXPECT_EQ(host.memo.size(), 300u);
        EXPECT_EQ(engine.CharCount(), 300);
        EXPECT_EQ(host.shownCount, 300);
        EXPECT_EQ(host.gaugeProgress, 300);
        // At degree 1 as at degree 0 the context shown is just the last of the 300 characters.
        EXPECT_EQ(host.shownContext, host.memo.substr(299));
        EXPECT_EQ(host.endMessages, 1);
        if (degree == 0) {
            EXPECT_EQ(host.memo.find_first_of("Xx"), std::string::npos);
        }
        for (std::size_t i = 1; i < host.memo.size(); ++i) {
            const bool afterSpace = host.memo[i - 1] == ' ';
            const char c = host.memo[i];
            if (c != ' ') {
                // A character equal to its own small form counts as small, which must hold exactly
                // when no space stands before it. The loop starts at 1 because the first character
                // has nothing in front.
                EXPECT_EQ(c == LowerCp1252(c), !afterSpace) << "character " << i + 1 << " of " << host.memo;
            }
        }
        if (degree == 1) {
            EXPECT_NE(host.memo[1], ' ') << "the second character is never a space";
        }
    }
}

// Eight bytes folded at once as each byte alone: every byte value in every
// place, beside neighbours that could carry or borrow into it.
TEST(CaseFolding, UpperAsciiWordFoldsEachByteAsUpperAscii)
{
    for (int b = 0; b < 256; ++b)
        for (int place = 0; place < 8; ++place)
            for (const unsigned char around : {0x00, 0x60, 0x61, 0x7A, 0x7B, 0x80, 0xE1, 0xFF}) {
                // The neighbours lie at and just outside the ends of a to z (0x60, 0x61, 0x7A,
                // 0x7B), at the extremes, and at 0xE1, which is 0x61 with the top bit set and must
                // stay as it is.
                std::uint64_t word = 0, expected = 0;
                for (int i = 0; i < 8; ++i) {
                    const unsigned char c = i == place ? static_cast<unsigned char>(b) : around;
                    word |= std::uint64_t{c} << (8 * i);
                    // Without the cast to unsigned char a byte from 0x80 up could widen as a
                    // negative number and set all the bits above its place.
                    expected |= std::uint64_t{static_cast<unsigned char>(UpperAscii(static_cast<char>(c)))} << (8 * i);
                }
                ASSERT_EQ(UpperAsciiWord(word), expected) << "byte " << b << " at " << place << " among " << int{around};
            }
}

}  // namespace
}  // namespace quillor::testing
