#include <gtest/gtest.h>

#include "random.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// Seeds after each draw from seed 0, worked out by hand from
// seed := seed * 134775813 + 1 (mod 2^32).
constexpr std::uint32_t SeedsFromZero[] = {1u, 134775814u, 3698175007u, 870078620u};

TEST(Random, EveryDrawAdvancesTheSeedByTheSameFormula)
{
    Random rng(0);
    for (std::uint32_t expected : SeedsFromZero) {
        rng.Real();
        EXPECT_EQ(rng.Seed(), expected);
    }
    // Integer and real draws advance the one seed alike.
    Random mixed(0);
    mixed.IntBelow(7);
    mixed.Real();
    mixed.Uniform(1, 4);
    EXPECT_EQ(mixed.Seed(), SeedsFromZero[2]);
}

TEST(Random, IntegerDrawIsTheUpperHalfOfSeedTimesN)
{
    struct Case {
        std::uint32_t n;
        std::uint32_t draws[4];
    };
    // upper 32 bits of 1*n, 134775814*n, 3698175007*n, 870078620*n
    const Case cases[] = {
        {1, {0, 0, 0, 0}},
        {4, {0, 0, 3, 0}},
        {29, {0, 0, 24, 5}},
        {1000, {0, 31, 861, 202}},
    };
    for (const Case& c : cases) {
        Random rng(0);
        for (std::uint32_t expected : c.draws) EXPECT_EQ(rng.IntBelow(c.n), expected) << "N = " << c.n;
    }
    Random top(SeedBefore(0xFFFFFFFFu));  // the largest seed gives N - 1
    EXPECT_EQ(top.IntBelow(29), 28u);
}

TEST(Random, RealDrawIsTheSeedOver2To32)
{
    Random rng(0);
    EXPECT_EQ(rng.Real(), 1.0 / 4294967296.0);
    EXPECT_EQ(rng.Real(), 134775814.0 / 4294967296.0);
    EXPECT_EQ(rng.Real(), 3698175007.0 / 4294967296.0);
    Random zero(SeedBefore(0));
    EXPECT_EQ(zero.Real(), 0.0);
    Random top(SeedBefore(0xFFFFFFFFu));
    EXPECT_LT(top.Real(), 1.0);
}

TEST(Random, UniformIsTheLowerBoundPlusAnIntegerDraw)
{
    Random rng(0);
    EXPECT_EQ(rng.Uniform(1, 4), 1);
    EXPECT_EQ(rng.Uniform(0, 999), 31);
    EXPECT_EQ(rng.Uniform(1, 4), 4);    // 3698175007 * 4 >> 32 = 3
    EXPECT_EQ(rng.Uniform(-5, 23), 0);  // -5 + 5
    EXPECT_EQ(rng.Seed(), SeedsFromZero[3]);  // one draw each
}

// The test helpers that steer the generator rest on this inverse.
TEST(Random, SteeringSeedsGiveTheWantedDraw)
{
    EXPECT_EQ(LcgFactor * LcgFactorInverse, 1u);
    for (std::uint32_t n : {4u, 29u, 2152u}) {
        for (std::uint32_t k : {0u, 1u, n / 2, n - 1}) {
            Random rng(SeedForInt(n, k));
            EXPECT_EQ(rng.IntBelow(n), k) << n << " " << k;
        }
    }
    for (double r : {0.0, 0.5, 0.9, 0.999}) {
        Random rng(SeedForReal(r));
        const double got = rng.Real();
        EXPECT_GE(got, r);
        EXPECT_LT(got - r, 1.0 / 4294967296.0);
    }
}

}  // namespace
}  // namespace quillor::testing
