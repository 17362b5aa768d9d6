/*
 * Checks the maths helper: rounding, truncation to int, random draws, seeding and tolerant
 * comparison. The random functions share one global stream that Seed restarts, and many tests rely
 * on it: they seed, draw through one function, seed again with the same value and repeat the draw
 * by simpler means to compare. Integer draws, signs, box points and rotations are shown to be
 * built from float draws this way. The seeding tests tie the stream to a start counter and the
 * engine's frame step, and the last one keeps that counter in a store across engines.
 */
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// With this many draws the share of a value with probability 0.5 has a standard deviation of about
// 0.0016, so the tolerance of 0.01 used below is about six of them.
constexpr int kDraws = 100000;

// Counts of each integer drawn by Random(min, max) over kDraws draws from a fixed seed.
std::map<int, int> IntegerHistogram(int seed, int min, int max) {
    VeskMath::Seed(seed);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[VeskMath::Random(min, max)];
    return counts;
}

TEST(VeskMathRound, HalvesGoToTheEvenNeighbour) {
    // 0.49999997 is the float just below 0.5, where adding 0.5 and taking the floor would give 1,
    // since the sum rounds up. 8388607.5 is the largest float with a half; its even neighbour is
    // 8388608. From there on floats are whole, so 16777216 returns unchanged.
    const std::pair<float, float> table[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},   {3.5f, 4.0f},    {-0.5f, 0.0f},  {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {10.5f, 10.0f}, {11.5f, 12.0f}, {0.49999997f, 0.0f}, {0.50000006f, 1.0f}, {2.4f, 2.0f},
        {2.6f, 3.0f},   {-2.6f, -3.0f}, {7.0f, 7.0f},   {8388607.5f, 8388608.0f}, {16777216.0f, 16777216.0f},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(VeskMath::Round(in), out) << "Round(" << in << ")";
    EXPECT_TRUE(std::isnan(VeskMath::Round(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(VeskMath::Round(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

TEST(VeskMathRound, TruncationToIntGoesTowardZeroAndSaturates) {
    EXPECT_EQ(VeskMath::TruncateToInt(1.7f), 1);
    EXPECT_EQ(VeskMath::TruncateToInt(-1.7f), -1);
    // 3e9 is beyond the int range, where a plain cast is undefined, so the helper clamps to the
    // nearer end and maps NaN to 0.
    EXPECT_EQ(VeskMath::TruncateToInt(3e9f), INT_MAX);
    EXPECT_EQ(VeskMath::TruncateToInt(-3e9f), INT_MIN);
    EXPECT_EQ(VeskMath::TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(VeskMathRandom, SameSeedGivesTheSameMixedSequence) {
    auto run = [] {
        VeskMath::Seed(2024);
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(VeskMath::Random(-1.0f, 1.0f));
            out.push_back(static_cast<float>(VeskMath::Random(0, 9)));
            out.push_back(VeskMath::RandomSign());
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    // Pinned integers for seed 7 and Random(0, 10): a change of generator or mapping shows here.
    VeskMath::Seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(VeskMath::Random(0, 10));
    EXPECT_EQ(ints, (std::vector<int>{6, 4, 1, 7, 7, 5, 8, 8}));
}

TEST(VeskMathRandom, FloatDrawsStayInClosedRangesInEitherOrder) {
    VeskMath::Seed(11);
    for (int i = 0; i < 5000; ++i) {
        const float forward = VeskMath::Random(-2.0f, 3.0f);
        const float reversed = VeskMath::Random(3.0f, -2.0f);
        ASSERT_TRUE(forward >= -2.0f && forward <= 3.0f) << forward;
        ASSERT_TRUE(reversed >= -2.0f && reversed <= 3.0f) << reversed;
    }
    EXPECT_EQ(VeskMath::Random(4.25f, 4.25f), 4.25f);
    const float a = VeskMath::RandomByAmplitude(0.5f);
    EXPECT_TRUE(a >= -0.5f && a <= 0.5f);
}

TEST(VeskMathRandom, IntegerDrawIsTheRoundedFloatDraw) {
    for (int i = 0; i < 200; ++i) {
        // Seeding twice with the same value gives both calls the same underlying draw, so the
        // integer can be compared with the rounded float.
        VeskMath::Seed(i);
        const float f = VeskMath::Random(0.0f, 6.0f);
        VeskMath::Seed(i);
        EXPECT_EQ(VeskMath::Random(0, 6), static_cast<int>(VeskMath::Round(f)));
    }
}

TEST(VeskMathRandom, IntegerEndsHaveHalfTheWeightOfInnerValues) {
    // A uniform draw from 0 to 2 rounds to 0 below 0.5, to 1 between 0.5 and 1.5 and to 2 above:
    // lengths 0.5, 1 and 0.5 out of 2, hence 1/4, 1/2 and 1/4.
    const auto three = IntegerHistogram(99, 0, 2);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three.at(0) / double(kDraws), 0.25, 0.01);
    EXPECT_NEAR(three.at(1) / double(kDraws), 0.50, 0.01);
    EXPECT_NEAR(three.at(2) / double(kDraws), 0.25, 0.01);

    // With two values both are ends, so the halved weights even out to 1/2 each.
    const auto two = IntegerHistogram(5, 0, 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two.at(0) / double(kDraws), 0.5, 0.01);

    // Reversed bounds draw over the same values with the same weights.
    const auto reversed = IntegerHistogram(99, 2, 0);
    EXPECT_NEAR(reversed.at(1) / double(kDraws), 0.50, 0.01);
    EXPECT_NEAR(reversed.at(0) / double(kDraws), 0.25, 0.01);

    // An index draw over five elements: 1/8, 1/4, 1/4, 1/4, 1/8.
    const auto five = IntegerHistogram(1, 0, 4);
    const double expected[] = {0.125, 0.25, 0.25, 0.25, 0.125};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(five.at(i) / double(kDraws), expected[i], 0.01) << i;
}

TEST(VeskMathRandom, IntegerDrawEdgeBounds) {
    EXPECT_EQ(VeskMath::Random(5, 5), 5);
    EXPECT_EQ(VeskMath::Random(-3, -3), -3);
    VeskMath::Seed(8);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 2000; ++i) {
        // These bounds lie 2^32 - 1 apart, more than an int can hold; draws of both signs show
        // that the span does not overflow.
        const int wide = VeskMath::Random(INT_MIN, INT_MAX);
        sawNegative |= wide < 0;
        sawPositive |= wide > 0;
        const int nearTop = VeskMath::Random(INT_MAX - 1, INT_MAX);
        // Both bounds become 2^31 as floats; the draw must still come back inside them.
        ASSERT_GE(nearTop, INT_MAX - 1);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(VeskMathRandom, RandomIntTruncatesTheVectorEndsTowardZero) {
    VeskMath::Seed(4);
    std::set<int> seen, seenNegative;
    for (int i = 0; i < 2000; ++i) {
        // The ends are truncated before the draw: {1.7, 3.9} becomes 1 to 3, and {-1.7, 0.9}
        // becomes -1 to 0, where rounding down would have let in -2.
        seen.insert(VeskMath::RandomInt({1.7f, 3.9f}));
        seenNegative.insert(VeskMath::RandomInt({-1.7f, 0.9f}));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(seenNegative, (std::set<int>{-1, 0}));
    VeskMath::Seed(4);
    const float f = VeskMath::RandomFloat({2.0f, -2.0f});
    EXPECT_TRUE(f >= -2.0f && f <= 2.0f);
}

TEST(VeskMathRandom, SignFollowsTheUnitDraw) {
    int plus = 0;
    for (int i = 0; i < 1000; ++i) {
        VeskMath::Seed(i);
        const float unit = VeskMath::Random(0.0f, 1.0f);
        VeskMath::Seed(i);
        const float sign = VeskMath::RandomSign();
        // A draw of exactly 0.5 counts as minus.
        EXPECT_EQ(sign, unit > 0.5f ? 1.0f : -1.0f);
        plus += sign > 0;
    }
    EXPECT_GT(plus, 400);
    EXPECT_LT(plus, 600);
}

TEST(VeskMathRandom, BoxPointsDrawXThenYThenZWithinTheirBounds) {
    VeskMath::Seed(21);
    const glm::vec3 p = VeskMath::RandomPointInsideBox(glm::vec3(0, 10, -5), glm::vec3(1, 20, -4));
    VeskMath::Seed(21);
    // Separate statements fix the order x, y, z; C++ leaves the order of evaluation open for
    // arguments written inside one call.
    const float x = VeskMath::Random(0.0f, 1.0f);
    const float y = VeskMath::Random(10.0f, 20.0f);
    const float z = VeskMath::Random(-5.0f, -4.0f);
    EXPECT_EQ(p, glm::vec3(x, y, z));

    VeskMath::Seed(22);
    bool sawNegative = false;
    for (int i = 0; i < 500; ++i) {
        // The flag decides whether the range reaches below zero: 0 to 2 without it, -2 to 2 with
        // it.
        const glm::vec3 positive = VeskMath::RandomPointInsideBox(2.0f, false);
        const glm::vec3 both = VeskMath::RandomPointInsideBox(2.0f, true);
        for (int c = 0; c < 3; ++c) {
            ASSERT_TRUE(positive[c] >= 0.0f && positive[c] <= 2.0f) << positive[c];
            ASSERT_TRUE(both[c] >= -2.0f && both[c] <= 2.0f) << both[c];
            sawNegative |= both[c] < 0.0f;
        }
        const glm::vec3 axes = VeskMath::RandomPointInsideBox(1.0f, 2.0f, 3.0f);
        ASSERT_TRUE(std::abs(axes.x) <= 1.0f && std::abs(axes.y) <= 2.0f && std::abs(axes.z) <= 3.0f);
    }
    EXPECT_TRUE(sawNegative);
}

TEST(VeskMathRandom, FlatBoxPointHasZeroZButConsumesThreeDraws) {
    VeskMath::Seed(31);
    const glm::vec3 flat = VeskMath::RandomPointInsideBox2D(4.0f);
    // Kept to show where the stream stands after the flat point; it must match the draw that
    // follows the full point.
    const float after = VeskMath::Random(0.0f, 1.0f);
    VeskMath::Seed(31);
    const glm::vec3 full = VeskMath::RandomPointInsideBox(4.0f);
    EXPECT_EQ(flat.z, 0.0f);
    EXPECT_EQ(flat.x, full.x);
    EXPECT_EQ(flat.y, full.y);
    // After three draws both streams are at the same place.
    EXPECT_EQ(VeskMath::Random(0.0f, 1.0f), after);
}

TEST(VeskMathRandom, RandomRotationIsTheRotationOfThreeDrawnAngles) {
    VeskMath::Seed(41);
    const glm::quat q = VeskMath::RandomRotation();
    VeskMath::Seed(41);
    const glm::vec3 angles = VeskMath::RandomPointInsideBox(360.0f, true);
    const glm::quat expected = Transform::EulerToQuat(angles);
    // q and -q are the same rotation, so the dot product is compared by its absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

TEST(VeskMathSeeding, FirstRunSeedsZeroAndLaterRunsUseTheFrameStep) {
    constexpr float frame = 1.0f / 60.0f;
    // The seed is the start counter times the frame step in milliseconds, cut to an int; a counter
    // of 0 gives 0 whatever the step.
    EXPECT_EQ(VeskMath::StartSeed(0, frame), 0);
    EXPECT_EQ(VeskMath::StartSeed(1, frame), 16);  // 16.666668 truncated
    EXPECT_EQ(VeskMath::StartSeed(2, frame), 33);  // 33.333336 truncated
    EXPECT_EQ(VeskMath::StartSeed(-2, frame), -33); // toward zero, not down
    EXPECT_EQ(VeskMath::StartSeed(INT_MAX, 0.333f), INT_MAX);

    // Seeds from the counter passed in and returns the one to use next time, so the first run
    // draws as after Seed(0).
    EXPECT_EQ(VeskMath::SeedFromStartCounter(0, frame), 1);
    const float firstRun = VeskMath::Random(0.0f, 1.0f);
    VeskMath::Seed(0);
    EXPECT_EQ(VeskMath::Random(0.0f, 1.0f), firstRun);

    EXPECT_EQ(VeskMath::SeedFromStartCounter(1, frame), 2);
    const float secondRun = VeskMath::Random(0.0f, 1.0f);
    VeskMath::Seed(16);
    EXPECT_EQ(VeskMath::Random(0.0f, 1.0f), secondRun);

    // The counter stops at INT_MAX, since adding one would overflow.
    EXPECT_EQ(VeskMath::SeedFromStartCounter(INT_MAX, frame), INT_MAX);
}

TEST(VeskMathSeeding, InitReadsTheEnginesFrameStep) {
    test::RegisterTypesThroughUtilities();
    auto engine = test::MakeEngine();
    engine->Frame(0.05f);
    ASSERT_FLOAT_EQ(engine->GetTime().DeltaTime(), 0.05f);
    EXPECT_EQ(VeskMath::Init(engine->ActiveScene(), 2), 3);
    const float drawn = VeskMath::Random(0.0f, 1.0f);
    VeskMath::Seed(100); // 0.05 × 1000 × 2
    EXPECT_EQ(VeskMath::Random(0.0f, 1.0f), drawn);
}

TEST(VeskMathCompare, ToleranceIsStrict) {
    EXPECT_FALSE(VeskMath::Almost(0.0f, 0.01f));
    EXPECT_TRUE(VeskMath::Almost(0.0f, 0.009f));
    EXPECT_TRUE(VeskMath::Almost(5.0f, 5.4f, 0.5f));
    EXPECT_FALSE(VeskMath::Almost(5.0f, 5.5f, 0.5f));
    EXPECT_TRUE(VeskMath::AlmostZero(0.009f));
    EXPECT_TRUE(VeskMath::AlmostZero(-0.009f));
    EXPECT_FALSE(VeskMath::AlmostZero(0.01f));
    EXPECT_FALSE(VeskMath::Almost(std::numeric_limits<float>::quiet_NaN(), 0.0f));

    // Vectors are compared by distance: here about 0.0071, in the next check about 0.0113 against
    // the limit of 0.01.
    EXPECT_TRUE(VeskMath::Almost(glm::vec3(1, 1, 1), glm::vec3(1.005f, 1.005f, 1.0f)));
    // Each component is within 0.01, but the distance is not.
    EXPECT_FALSE(VeskMath::Almost(glm::vec3(0, 0, 0), glm::vec3(0.008f, 0.008f, 0.0f)));
    EXPECT_EQ(VeskMath::Multiply({1, -2, 3}, {4, 5, -6}), glm::vec3(4, -10, -18));
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST(VeskMathSeeding, StoredStartCounterGrowsOncePerRun) {
    test::RegisterTypesThroughUtilities();
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-seed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<float> firstDraws;
    // Each pass stands for one start of the program: a new engine on the same store folder, so the
    // counter carries over and reads 1, 2, 3.
    for (int run = 0; run < 3; ++run) {
        auto engine = test::MakeEngine();
        engine->SetStore(KeyValueStore::Open(dir));
        engine->Frame(1.0f / 60);
        VeskMath::Init(engine->ActiveScene());
        EXPECT_EQ(engine->Store().GetInt(kSaveStore, "_seed"), run + 1);
        firstDraws.push_back(VeskMath::Random(0.0f, 1.0f));
    }
    // The second and third runs start from counters 1 and 2, so from seeds 16 and 33 at 1/60 s.
    EXPECT_NE(firstDraws[1], firstDraws[2]) << "each run gets its own seed";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
