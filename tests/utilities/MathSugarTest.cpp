/*
 * Checks the MathSugar helpers at the values where two plausible implementations would differ:
 * reversed spans, ties, missing entries and exact borders. The clamp and angle tests are pure
 * value checks and need no engine. The others use a fixture that makes an engine for each test,
 * places transforms in its active scene and passes them to the helper by reference or pointer.
 * Results that went through a rotation or a mean are compared with a tolerance, while picked
 * transforms are compared by address.
 */
#include <array>
#include <list>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/MathSugar.h"

namespace vesk {
namespace {

// Absolute tolerance per component, wide enough for float rounding in rotations and means. The
// clamp tests compare exactly instead, since a clamp returns one of its inputs.
constexpr float kEps = 1e-4f;

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Carries no data; it only gives Closest something other than a Transform to measure.
class Marker : public Component {};

// A scene with transforms placed at given points.
class MathSugarScene : public testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine_ = test::MakeEngine();
    }
    // The scene owns the object, so the reference holds until that object is destroyed or engine_
    // goes. Many points share the default name, which is why tests keep the reference and never
    // look a point up.
    Transform& At(const glm::vec3& position, const char* name = "Point") {
        Transform& t = engine_->ActiveScene().CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }

    std::unique_ptr<Engine> engine_;
};

TEST(MathSugarClamp, LowerBoundIsTestedFirst) {
    struct Case {
        float value, min, max, expected;
    };
    // The first four rows reverse the span and so show the order of the tests. With 3..1, the
    // value 0 is below 3 and gives 3 at once, without being cut to 1 afterwards; 5 passes the
    // lower test and is then cut to 1. Taking the maximum first and then the minimum would give 1
    // for both.
    const Case cases[] = {{5, 3, 1, 1}, {3, 3, 1, 1}, {0, 3, 1, 3}, {2, 3, 1, 3}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {4, 0, 10, 4}, {0, 0, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathSugar::Clamp(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
        // The table holds whole numbers only, so the casts lose nothing and one expected value
        // serves both overloads.
        EXPECT_EQ(MathSugar::Clamp(static_cast<int>(c.value), static_cast<int>(c.min), static_cast<int>(c.max)),
                  static_cast<int>(c.expected));
        // The span may also come as a vector, with x as the lower bound and y as the upper.
        EXPECT_EQ(MathSugar::Clamp(c.value, glm::vec2(c.min, c.max)), c.expected);
    }
    EXPECT_EQ(MathSugar::SignedClamp(-7.0f, 2.0f), -2.0f);
    EXPECT_EQ(MathSugar::SignedClamp(1.5f, 2.0f), 1.5f);
    // Each component has its own symmetric limit: 5 is cut to 1, -5 to -2, and 0.5 already lies
    // within 3.
    EXPECT_EQ(MathSugar::SignedClamp(glm::vec3(5, -5, 0.5f), glm::vec3(1, 2, 3)), glm::vec3(1, -2, 0.5f));
}

TEST(MathSugarClamp, LimitsBetweenAndSmallHelpers) {
    // The name tells which bound is imposed, not which value wins: LimitMax caps from above (5
    // becomes 3) and LimitMin lifts from below (2 becomes 3).
    EXPECT_EQ(MathSugar::LimitMax(5.0f, 3.0f), 3.0f);
    EXPECT_EQ(MathSugar::LimitMax(2, 3), 2);
    EXPECT_EQ(MathSugar::LimitMin(5.0f, 3.0f), 5.0f);
    EXPECT_EQ(MathSugar::LimitMin(2, 3), 3);
    // Both ends belong to the span, one checked with floats and the other with ints.
    EXPECT_TRUE(MathSugar::Between(1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(MathSugar::Between(2, 1, 2));
    EXPECT_FALSE(MathSugar::Between(2.01f, 1.0f, 2.0f));
    EXPECT_FALSE(MathSugar::Between(1, 2, 0)); // a reversed span holds nothing
    EXPECT_EQ(MathSugar::Max({3, 1}), 3.0f);
    // The larger signed value wins, not the larger magnitude.
    EXPECT_EQ(MathSugar::Max({-3, 1}), 1.0f);
    EXPECT_EQ(MathSugar::Abs(-2.5f), 2.5f);
    EXPECT_EQ(MathSugar::SetY({1, 2, 3}, 9), glm::vec3(1, 9, 3));
}

TEST(MathSugarAngle, CounterClockwiseFullTurn) {
    struct Case {
        glm::vec2 p1, p2, o;
        float expected;
    };
    // The angle runs from p1 to p2 as seen from o, so a clockwise quarter reads 270, not -90.
    // Distance from the centre does not matter, as the row with 5 and 0.5 shows. In the two rows
    // where p1 lies on the centre it has no direction, and the result is 0. The last row is 360
    // minus atan(0.1), about 5.7106 degrees.
    const Case cases[] = {
        {{1, 0}, {0, 1}, {0, 0}, 90},     {{1, 0}, {0, -1}, {0, 0}, 270},   {{1, 0}, {1, 0}, {0, 0}, 0},
        {{1, 0}, {-1, 0}, {0, 0}, 180},   {{0, 1}, {1, 0}, {0, 0}, 270},    {{1, 0}, {1, 1}, {0, 0}, 45},
        {{3, 2}, {2, 3}, {2, 2}, 90},     {{2, 2}, {3, 2}, {2, 2}, 0},      {{0, 0}, {1, 0}, {0, 0}, 0},
        {{5, 0}, {0, 0.5f}, {0, 0}, 90},  {{1, 0}, {1, -0.1f}, {0, 0}, 354.2894069f},
    };
    for (const Case& c : cases) {
        const float angle = MathSugar::Angle360(c.p1, c.p2, c.o);
        EXPECT_NEAR(angle, c.expected, 1e-3f) << "(" << c.p1.x << "," << c.p1.y << ") -> (" << c.p2.x << "," << c.p2.y
                                              << ") around (" << c.o.x << "," << c.o.y << ")";
        // The tolerance above would accept -0.0005 in a zero row; this holds the result to the
        // half-open turn from 0 up to but not including 360.
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
}

TEST_F(MathSugarScene, ClosestPicksTheNearestAndTheFirstOnTies) {
    // Seen from here the distances are 10, 2, 2 and 3, so nearA and nearB tie and only their order
    // in the sequence can decide between them.
    Transform& from = At({0, 0, 0});
    Transform& far = At({10, 0, 0});
    Transform& nearA = At({0, 2, 0});
    Transform& nearB = At({0, -2, 0});
    Transform& mid = At({3, 0, 0});

    EXPECT_EQ(&MathSugar::Closest(from, std::vector<Transform*>{&far, &mid, &nearA, &nearB}), &nearA);
    EXPECT_EQ(&MathSugar::Closest(from, std::vector<Transform*>{&far, &nearB, &nearA}), &nearB);
    EXPECT_EQ(&MathSugar::Closest(from, std::array<Transform*, 1>{&far}), &far);

    // Components stand for their transforms; missing entries never win.
    Marker* onMid = mid.GetGameObject().AddComponent<Marker>();
    Marker* onFar = far.GetGameObject().AddComponent<Marker>();
    EXPECT_EQ(&MathSugar::Closest(from, std::list<Marker*>{onFar, nullptr, onMid}), &mid);
    EXPECT_EQ(&MathSugar::Closest(from, std::vector<Marker*>{nullptr, onFar}), &far);
    // The Ref notices the destruction and counts as a missing entry, so far wins at 10 although
    // mid stood at 3. The raw onMid pointer dangles after the next line and must not be used
    // again.
    Ref<Marker> dead(onMid);
    DestroyImmediate(mid.GetGameObject());
    EXPECT_EQ(&MathSugar::Closest(from, std::vector<Ref<Marker>>{dead, Ref<Marker>(onFar)}), &far);
}

TEST_F(MathSugarScene, ClosestAndAveragesRejectEmptySequences) {
    Transform& from = At({0, 0, 0});
    EXPECT_THROW(MathSugar::Closest(from, std::vector<Transform*>{}), std::out_of_range);
    // Null entries are skipped, so a sequence holding nothing else is as empty as one of size
    // zero.
    EXPECT_THROW(MathSugar::Closest(from, std::vector<Transform*>{nullptr}), std::out_of_range);
    EXPECT_THROW(MathSugar::AveragePosition(std::vector<Transform*>{}), std::out_of_range);
    EXPECT_THROW(MathSugar::Average(std::vector<glm::vec3>{}), std::out_of_range);
    // EXPECT_THROW checks only the type; catching by hand gives access to the message, whose
    // wording is also fixed here.
    try {
        MathSugar::Average(std::vector<glm::vec3>{});
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
}

TEST_F(MathSugarScene, AveragesAreComponentWiseMeans) {
    Transform& a = At({0, 0, 0});
    Transform& b = At({4, 2, -6});
    Transform& child = engine_->ActiveScene().CreateObject("Child", &b).GetTransform();
    child.SetLocalPosition({2, 0, 0}); // world (6, 2, -6): world positions are used
    // The x mean is (0 + 4 + 6) / 3. With the child's local position it would be (0 + 4 + 2) / 3 =
    // 2.
    ExpectVecNear(MathSugar::AveragePosition(std::vector<Transform*>{&a, &b, &child}), {10.0f / 3, 4.0f / 3, -4});
    ExpectVecNear(MathSugar::Average(std::array<glm::vec3, 2>{glm::vec3(1, 2, 3), glm::vec3(3, 2, 1)}), {2, 2, 2});
}

TEST_F(MathSugarScene, DistancesUseWorldPositionsAndStrictRange) {
    Transform& a = At({1, 1, 1});
    Transform& b = At({4, 5, 1});
    // The offset is (3, 4, 0), which makes the length exactly 5 and lets the next checks probe the
    // border: a distance equal to the range is already outside.
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(a, b), 5.0f);
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(glm::vec3(0), glm::vec3(0, 0, -2)), 2.0f);
    EXPECT_FALSE(MathSugar::InRange(a, b, 5.0f));
    EXPECT_TRUE(MathSugar::InRange(a, b, 5.001f));
    EXPECT_TRUE(MathSugar::InRange(glm::vec3(0), glm::vec3(0.5f, 0, 0), 1.0f));
}

TEST_F(MathSugarScene, LookAtOnlyYTurnsAboutTheVerticalAxis) {
    Transform& origin = At({0, 0, 0});
    Transform& target = At({5, 20, 5});
    MathSugar::LookAtOnlyY(origin, target);
    // The height of 20 is dropped before turning, which leaves the level direction (1, 0, 1).
    // Aiming at the real point would tilt the object and spoil the up check.
    ExpectVecNear(origin.Forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectVecNear(origin.Up(), {0, 1, 0});

    MathSugar::LookAtOnlyY(origin, glm::vec3(-3, -8, 0));
    ExpectVecNear(origin.Forward(), {-1, 0, 0});

    // With an up axis given, the turn keeps that axis as up.
    MathSugar::LookAtOnlyY(origin, glm::vec3(0, 4, 3), glm::vec3(1, 0, 0));
    // The y offset of 4 is dropped here too, although up is now x: (0, 0, 3) remains and forward
    // is +z. Merely flattening along the given axis would give (0, 0.8, 0.6).
    ExpectVecNear(origin.Forward(), {0, 0, 1});
    ExpectVecNear(origin.Up(), {1, 0, 0});
}

TEST_F(MathSugarScene, AngleToVectorTurnsTheForwardDirection) {
    Transform& t = At({7, 7, 7});
    // An unturned object faces +z, and 90 degrees about y takes that to +x. The position (7, 7, 7)
    // must not enter the result, since this is a direction.
    ExpectVecNear(MathSugar::AngleToVector({0, 90, 0}, t), {1, 0, 0});
    t.SetEulerAngles({0, 90, 0});
    // The angles add to the turn the object already has: it faces +x, and another 90 degrees leads
    // to -z.
    ExpectVecNear(MathSugar::AngleToVector({0, 90, 0}, t), {0, 0, -1});
    ExpectVecNear(MathSugar::AngleToVector({0, 0, 0}, t), {1, 0, 0});
}

} // namespace
} // namespace vesk
