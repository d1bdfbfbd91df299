// The game's random source: repeatable, inclusive ranges, even spread.
#include "host/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace {

using host::Random;

// Sources a and b share a seed and must stay in step over 1000 draws, while c only has to part
// from them once.
TEST(HostRandom, TheSameSeedGivesTheSameNumbers) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t x = a.next();
        first.push_back(x);
        EXPECT_EQ(x, b.next());
        // Once a difference is found, the short circuit stops drawing from c; one difference is
        // all the check needs.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs) << "another seed, another sequence";

    // After 1000 draws, reseeding must bring the source back to the very start of its sequence.
    a.reseed(42);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), first[static_cast<std::size_t>(i)]) << i;

    // Mixed draws repeat too, as the game makes them.
    Random d(7), e(7);
    // Whole and float draws alternate, so a draw that used up a varying amount of the sequence
    // would push the pair apart.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(d.range(-5, 5), e.range(-5, 5));
        ASSERT_EQ(d.range(-1.0f, 2.0f), e.range(-1.0f, 2.0f));
    }
}

// Chi-square against the even spread, with a bound no fair source misses at
// these seeds (df + 6 standard deviations), and one that a source that never
// reaches an end misses by far.
TEST(HostRandom, AWholeNumberRangeIncludesBothEndsEvenly) {
    struct Case {
        std::int32_t a, b;
    };
    for (const Case c : {Case{0, 1}, Case{1, 6}, Case{-3, 3}, Case{-10, 4}, Case{100, 131}}) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        Random r(static_cast<std::uint64_t>(1000 + c.b));
        const int k = c.b - c.a + 1;
        // Each value is expected 2000 times: 1..6 has k = 6 and takes 12000 draws.
        const int draws = 2000 * k;
        std::map<std::int32_t, int> seen;
        for (int i = 0; i < draws; ++i) {
            const std::int32_t v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            ++seen[v];
        }
        ASSERT_EQ(static_cast<int>(seen.size()), k) << "every value, both ends included, comes up";
        double chi = 0;
        // Only values that came up are in the map, so the size check above must come first; a
        // missing value would add nothing here.
        for (const auto& [v, n] : seen) chi += (n - 2000.0) * (n - 2000.0) / 2000.0;
        const double df = k - 1;
        // For 1..6, df is 5 and the bound is 5 + 6 * sqrt(10) + 1, about 25.
        EXPECT_LT(chi, df + 6 * std::sqrt(2 * df) + 1);
    }
}

TEST(HostRandom, AWholeNumberRangeOfOneValueOrTheWholeTypeWorks) {
    Random r(3);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.range(5, 5), 5);
    bool negative = false, positive = false;
    // The full range has 2^32 values, a count that wraps to zero in 32 bits.
    constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < 100; ++i) {
        const std::int32_t v = r.range(lo, hi);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(HostRandom, AFloatRangeStaysWithinItsEndsAndSpreadsOverThem) {
    struct Case {
        float a, b;
    };
    // The ends may come in either order, as for whole numbers.
    for (const Case c : {Case{0, 1}, Case{-2.5f, 7.25f}, Case{-9.0f, -8.5f}, Case{3, 3}, Case{4, -1}}) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        // Sorted ends let the reversed case 4..-1 use the same checks.
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        Random r(11);
        double sum = 0;
        float least = hi, most = lo;
        constexpr int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
            least = std::min(least, v);
            most = std::max(most, v);
        }
        const float span = hi - lo;
        // The tolerance is one percent of the span; the small constant keeps it above zero for
        // 3..3.
        EXPECT_NEAR(sum / kDraws, (c.a + c.b) / 2.0, span * 0.01 + 1e-6);
        // About 20 of the 20000 draws should fall in the outer thousandth at each end.
        EXPECT_LE(least, lo + span * 0.001f);
        EXPECT_GE(most, hi - span * 0.001f);
    }
}

TEST(HostRandom, APointInsideTheUnitBallIsInsideAndSpreadOverIt) {
    Random r(5);
    constexpr int kDraws = 20000;
    double radius = 0;
    int octants[8] = {};
    for (int i = 0; i < kDraws; ++i) {
        const host::Vec3 p = r.insideUnitSphere();
        const float d2 = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(d2, 1.0f);
        radius += std::sqrt(d2);
        // The signs form an index from 0 to 7: negative x and z with positive y give 1 + 4 = 5.
        ++octants[(p.x < 0) + 2 * (p.y < 0) + 4 * (p.z < 0)];
    }
    // The mean distance from the centre of a uniform ball is 3/4 of its radius.
    EXPECT_NEAR(radius / kDraws, 0.75, 0.01);
    // Each octant expects 2500 points, give or take 250.
    for (int n : octants) EXPECT_NEAR(n, kDraws / 8, kDraws / 8 / 10);
}

}  // namespace
