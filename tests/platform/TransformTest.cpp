/*
 * Checks Euler conversion, parent and child placement, and aiming of Transform. The Euler tests
 * call the static conversions alone, while the hierarchy tests create objects in the active scene
 * of a fresh engine and must keep that engine alive while they use the Transform references.
 * Expected vectors are worked out by hand and compared within a tolerance, since rotations pass
 * through float quaternions.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The tolerance holds for each component separately, not for the distance. A mismatch does not
// stop the test, so later comparisons still report.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// Results come back wrapped into one turn: -10 + 360 = 350, 370 - 360 = 10 and 725 - 720 = 5. The
// x angles stay within 90 degrees of zero, because beyond that a different triple can describe the
// same rotation.
TEST(TransformEuler, RoundTripsIntoZeroTo360) {
    const glm::vec3 cases[][2] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 370, 725}, {350, 10, 5}},
        {{80, 200, 300}, {80, 200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0].x << "," << c[0].y << "," << c[0].z);
        ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat(c[0])), c[1]);
    }
}

TEST(TransformEuler, AppliesZThenXThenY) {
    // z first turns +x into +y; x then turns +y into +z; y then turns +z into +x.
    const glm::quat q = Transform::EulerToQuat({90, 90, 90});
    // The order matters here: turning about x, then y, then z would leave +x pointing at -z
    // instead.
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // A positive x turn tips forward downwards, which fixes the sign of pitch.
    ExpectNear(Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(TransformHierarchy, WorldAndLocalPlacement) {
    auto engine = test::MakeEngine();
    Scene& s = engine->ActiveScene();
    Transform& parent = s.CreateObject("P").GetTransform();
    Transform& child = s.CreateObject("C", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    child.SetLocalPosition({0, 0, 1});
    // The parent's quarter turn takes local +z to world +x and its scale doubles it, so x is 10 +
    // 2 * 1 = 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    child.SetPosition({10, 5, 0});
    // The child is now 5 above the parent in world space; the y turn leaves that offset alone and
    // dividing by the scale of 2 gives 2.5.
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

    // Re-parenting keeps the world placement unless told otherwise.
    child.SetParent(nullptr);
    ExpectNear(child.Position(), {10, 5, 0});
    ExpectNear(child.LossyScale(), glm::vec3(2));
    child.SetParent(&parent, false);
    // With false the local values stay as they are, so the former world position is now read
    // relative to the parent.
    ExpectNear(child.LocalPosition(), {10, 5, 0});
    EXPECT_EQ(parent.Find("C"), &child);
    EXPECT_EQ(child.Root(), &parent);
}

// World writes under a parent go through the parent's kept inverse: each change of the parent or
// of its own parent must be seen by the next write.
TEST(TransformHierarchy, WorldWritesFollowEveryChangeOfTheParents) {
    auto engine = test::MakeEngine();
    Scene& s = engine->ActiveScene();
    Transform& root = s.CreateObject("R").GetTransform();
    Transform& parent = s.CreateObject("P", &root).GetTransform();
    Transform& child = s.CreateObject("C", &parent).GetTransform();
    // The changes pile up, as no row undoes an earlier one. The first and last rows change
    // nothing, so they cover writes that follow no new change.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"nothing yet", [] {}},
        {"the parent moved", [&] { parent.SetLocalPosition({3, -1, 2}); }},
        {"the parent turned", [&] { parent.SetLocalEulerAngles({0, 40, 10}); }},
        {"the parent grew", [&] { parent.SetLocalScale({2, 1, 0.5f}); }},
        {"the root moved", [&] { root.SetPosition({-5, 4, 0}); }},
        {"the root turned", [&] { root.SetEulerAngles({20, 0, 0}); }},
        {"nothing more", [] {}},
    };
    for (const auto& c : changes) {
        c.apply();
        // The second target is written with no parent change since the first, so both a fresh and
        // a reused inverse are exercised.
        for (const glm::vec3 want : {glm::vec3(1, 2, 3), glm::vec3(-4, 0, 7)}) {
            child.SetPosition(want);
            SCOPED_TRACE(c.change);
            ExpectNear(child.Position(), want);
        }
    }
}

TEST(TransformHierarchy, LookAtTurnsForwardToTarget) {
    auto engine = test::MakeEngine();
    Transform& t = engine->ActiveScene().CreateObject("T").GetTransform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, 11});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({11, 1, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    // The target lies level with the object, so the turn is purely about y and up must not tilt.
    ExpectNear(t.Up(), {0, 1, 0});
}

} // namespace
} // namespace vesk
