/*
 * Pins down the random generator and the two steps that turn its raw bits into a float in a range.
 * Sequence tests compare whole runs of draws, which depend only on the seed. UnitFromBits and
 * MapToRange are static, so their edge cases are fed chosen bits instead of searching for a seed
 * that yields them.
 */
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/RandomStream.h"

namespace vesk {
namespace {

// Advances the stream, so a second call continues where the first stopped.
std::vector<uint32_t> Draw(RandomStream& stream, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(stream.NextUInt());
    return out;
}

TEST(RandomStream, MatchesThePublishedPcg32SequenceForSeed42) {
    // Reference output of PCG32 seeded with state 42 and stream 54: pins the generator on every
    // machine and standard library.
    RandomStream stream(42);
    const std::vector<uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    EXPECT_EQ(Draw(stream, 6), expected);
}

TEST(RandomStream, ReseedingRestartsTheSequenceAndSeedsDiffer) {
    RandomStream stream(-12345);
    const auto first = Draw(stream, 16);
    // Without the reseed the next draw would start at the seventeenth number.
    stream.Seed(-12345);
    EXPECT_EQ(Draw(stream, 16), first);

    RandomStream other(12345);
    EXPECT_NE(Draw(other, 16), first);
    RandomStream zero(0);
    RandomStream defaulted;
    // A stream made without a seed behaves as one seeded with 0.
    EXPECT_EQ(Draw(zero, 8), Draw(defaulted, 8));
}

TEST(RandomStream, UnitDrawsReachBothEndsExactly) {
    EXPECT_EQ(RandomStream::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0x000000FFu), 0.0f); // only the top 24 bits count
    // 0x100 sets the lowest bit that counts, the smallest step above 0. 0xFFFFFEFF keeps 0xFFFFFE
    // in its top bits, one step below 1.
    EXPECT_GT(RandomStream::UnitFromBits(0x00000100u), 0.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFEFFu), 1.0f);
}

TEST(RandomStream, MapToRangeHitsEachEndAndStaysInside) {
    struct Case {
        float a, b;
    };
    // Covers reversed and zero-width spans and ones that strain floats: FLT_MAX minus -FLT_MAX
    // overflows to infinity, so a mapping built on b - a would fail there.
    const Case cases[] = {{0, 1}, {-3, 7}, {7, -3}, {5, 5}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f}, {0.1f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        EXPECT_EQ(RandomStream::MapToRange(c.a, c.b, 0.0f), c.a);
        EXPECT_EQ(RandomStream::MapToRange(c.a, c.b, 1.0f), c.b);
        const float low = std::min(c.a, c.b), high = std::max(c.a, c.b);
        for (uint32_t bits : {0x00000100u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFE00u}) {
            const float v = RandomStream::MapToRange(c.a, c.b, RandomStream::UnitFromBits(bits));
            EXPECT_GE(v, low);
            EXPECT_LE(v, high);
        }
    }
}

TEST(RandomStream, RangeDrawsSpreadOverTheWholeInterval) {
    RandomStream stream(3);
    int buckets[10] = {};
    for (int i = 0; i < 20000; ++i) {
        const float v = stream.Range(10.0f, 0.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 10.0f);
        // Both ends can be drawn, and exactly 10 would index past the array, so it joins the last
        // bucket.
        ++buckets[std::min(static_cast<int>(v), 9)];
    }
    for (int count : buckets) {
        // An even spread puts 2000 in each bucket; the margin is a tenth either way, and the fixed
        // seed makes the counts repeatable.
        EXPECT_GT(count, 1800);
        EXPECT_LT(count, 2200);
    }
}

} // namespace
} // namespace vesk
