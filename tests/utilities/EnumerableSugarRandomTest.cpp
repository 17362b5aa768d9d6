/*
 * Checks the null-or-empty test and the random pick over vectors, arrays, spans and C arrays. The
 * pick refuses the same inputs that the test reports as null or empty, with a message that depends
 * on the kind of container. The last test seeds the shared random stream, which makes its counts
 * repeatable and lets one pick be compared with a direct draw.
 */
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {
namespace {

// Vectors are expected to give this message; std::array and std::span give the array one.
const char* const kListMessage = "You trying to get random element from null or empty list!";
const char* const kArrayMessage = "You trying to get random element from null or empty array!";

// Turns a thrown Error into its text. When nothing is thrown the result matches neither message,
// so the comparison fails; other exception types pass through to the test framework.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(EnumerableSugarRandom, NullOrEmptyLooksAtTheFirstElementOnly) {
    int a = 1;
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(std::vector<int>{0})); // a value is never null
    // One null in front is enough, although a usable pointer follows; the next line has the same
    // elements in reverse and passes as filled.
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::vector<int*>{nullptr, &a}));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(std::vector<int*>{&a, nullptr}));
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::array<std::optional<int>, 2>{std::nullopt, 3}));
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::span<int>{}));
    // A pointer to a collection is accepted too, and a null one counts as empty.
    const std::vector<int>* missing = nullptr;
    const std::vector<int> filled{4};
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(missing));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(&filled));
}

TEST(EnumerableSugarRandom, DestroyedFirstObjectCountsAsNull) {
    test::RegisterTypesThroughUtilities();
    auto engine = test::MakeEngine();
    GameObject& first = engine->ActiveScene().CreateObject("First");
    GameObject& second = engine->ActiveScene().CreateObject("Second");
    std::vector<Ref<GameObject>> objects{Ref<GameObject>(first), Ref<GameObject>(second)};
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(objects));
    // The vector still holds two handles. The first no longer refers to a live object, and that
    // alone makes the list count as null.
    DestroyImmediate(first);
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(objects));
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(objects); }), kListMessage);
}

TEST(EnumerableSugarRandom, FailuresNameListOrArray) {
    int a = 1;
    std::vector<int> emptyList;
    std::vector<int*> nullFirst{nullptr, &a, &a};
    std::array<int*, 2> nullFirstArray{nullptr, &a};
    std::span<int> emptySpan;
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(emptyList); }), kListMessage);
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(nullFirst); }), kListMessage);
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(std::vector<std::string>{}); }), kListMessage);
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(nullFirstArray); }), kArrayMessage);
    EXPECT_EQ(ErrorOf([&] { EnumerableSugar::GetRandomElement(emptySpan); }), kArrayMessage);
}

TEST(EnumerableSugarRandom, PicksComeFromTheCollectionByReference) {
    std::vector<std::string> one{"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(EnumerableSugar::GetRandomElement(one), "only");

    // Assigning through the result changes the vector, which a returned copy would not do.
    EnumerableSugar::GetRandomElement(one) = "changed";
    EXPECT_EQ(one[0], "changed");
    EXPECT_EQ(EnumerableSugar::GetRandomElement(std::vector<std::string>{"moved"}), "moved");

    int cArray[] = {7};
    // Comparing addresses shows that the pick is the array's own element, not an equal value.
    EXPECT_EQ(&EnumerableSugar::GetRandomElement(cArray), &cArray[0]);
}

TEST(EnumerableSugarRandom, EveryIndexCanComeWithHalfWeightEnds) {
    const std::array<char, 4> letters{'a', 'b', 'c', 'd'};
    VeskMath::Seed(77);
    std::map<char, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[EnumerableSugar::GetRandomElement(letters)];
    // Index draw over 0..3: ends 1/6, inner 1/3.
    EXPECT_NEAR(counts['a'] / double(kDraws), 1.0 / 6, 0.01);
    EXPECT_NEAR(counts['b'] / double(kDraws), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts['c'] / double(kDraws), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts['d'] / double(kDraws), 1.0 / 6, 0.01);

    // The pick is the stream's integer draw over the indexes.
    VeskMath::Seed(78);
    const int index = VeskMath::Random(0, 3);
    // Seeding again rewinds the stream, so the pick consumes the same draw that produced index.
    VeskMath::Seed(78);
    EXPECT_EQ(EnumerableSugar::GetRandomElement(letters), letters[index]);
}

} // namespace
} // namespace vesk
