/*
 * Checks the in-order visit that hands its sequence back and the index search that passes over
 * missing elements. Missing covers null pointers as well as handles to destroyed objects, so only
 * the last test needs an engine.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {
namespace {

TEST(EnumerableSugarSequenceTest, ForEachVisitsInOrderAndReturnsTheSameSequence) {
    std::list<int> numbers{3, 1, 2};
    std::vector<int> seen;
    // The callback takes a reference, so it records the old value and then changes the list
    // itself: 3 is seen, 30 is stored.
    std::list<int>& back = EnumerableSugar::ForEach(numbers, [&](int& n) { seen.push_back(n); n *= 10; });
    EXPECT_EQ(&back, &numbers);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(numbers, (std::list<int>{30, 10, 20}));

    const std::vector<std::string> chained =
        EnumerableSugar::ForEach(std::vector<std::string>{"a", "b"}, [](std::string& s) { s += "!"; });
    EXPECT_EQ(chained, (std::vector<std::string>{"a!", "b!"}));
}

TEST(EnumerableSugarSequenceTest, IndexOfSkipsMissingElements) {
    int a = 0, b = 0, c = 0;
    // Null entries are skipped but still count as positions. The first match for b is therefore 3,
    // not 1, and its duplicate at 4 is not reached.
    const std::vector<int*> items{nullptr, &a, nullptr, &b, &b};
    EXPECT_EQ(EnumerableSugar::IndexOf(items, &b), 3) << "the first present match, past a missing one";
    EXPECT_EQ(EnumerableSugar::IndexOf(items, &a), 1);
    EXPECT_EQ(EnumerableSugar::IndexOf(items, &c), -1);
    EXPECT_EQ(EnumerableSugar::IndexOf(items, static_cast<int*>(nullptr)), -1) << "a missing instance is never found";
    EXPECT_EQ(EnumerableSugar::IndexOf(std::vector<std::string>{"x", "y"}, std::string("y")), 1);
}

TEST(EnumerableSugarSequenceTest, IndexOfTreatsDestroyedObjectsAsMissing) {
    test::RegisterTypesThroughUtilities();
    auto engine = test::MakeEngine();
    Scene& scene = engine->ActiveScene();
    GameObject& gone = scene.CreateObject("Gone");
    GameObject& kept = scene.CreateObject("Kept");
    const std::vector<Ref<GameObject>> items{Ref<GameObject>(&gone), Ref<GameObject>(&kept)};
    // The dead handle keeps its place at index 0, so the kept object stays at 1, and an empty
    // handle does not match the dead one.
    DestroyImmediate(gone);
    EXPECT_EQ(EnumerableSugar::IndexOf(items, &kept), 1);
    EXPECT_EQ(EnumerableSugar::IndexOf(items, Ref<GameObject>()), -1);
}

} // namespace
} // namespace vesk
