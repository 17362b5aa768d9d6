#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

// A controller standing with its feet at the object's position (centre half its height up) on a
// 20 × 20 ground whose top is at y = 0. Moves are made from the test, after a frame has set the
// clock's time step.
class CharacterControllerTest : public test::PhysicsFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        PhysicsFixture::SetUp();
        Ground();
    }
    CharacterController& Character(const glm::vec3& feet, int layer = 0) {
        GameObject& o = scene().CreateObject("Walker");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(feet);
        auto* cc = o.AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        engine->Frame(kFrame);
        return *cc;
    }
    // Walks at `velocity` (m/s, horizontal) for `seconds` with SimpleMove.
    void Walk(CharacterController& cc, const glm::vec3& velocity, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine->Frame(kFrame);
            cc.SimpleMove(velocity);
        }
    }
    glm::vec3 Feet(const CharacterController& cc) const { return cc.GetTransform().Position(); }
};

TEST_F(CharacterControllerTest, FallsWithGravityAndLands) {
    CharacterController& cc = Character({0, 3, 0});
    EXPECT_FALSE(cc.SimpleMove({0, 0, 0}));
    Walk(cc, {0, 0, 0}, 0.3f);
    EXPECT_FALSE(cc.IsGrounded());
    // About g·t after 0.3 s in the air.
    EXPECT_NEAR(cc.Velocity().y, -9.81f * 0.3f, 0.4f);
    EXPECT_LT(Feet(cc).y, 3 - 0.3f);
    Walk(cc, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_TRUE(Any(cc.Flags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet(cc).y, 0, cc.skinWidth + 0.01f);
    // Walking on flat ground it stays grounded and on the ground.
    Walk(cc, {2, 0, 0}, 1.0f);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_NEAR(Feet(cc).x, 2, 0.1f);
    EXPECT_NEAR(Feet(cc).y, 0, cc.skinWidth + 0.01f);
    EXPECT_NEAR(cc.Velocity().x, 2, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    StaticBox("Wall", {2.5f, 1, 0}, {1, 2, 20}); // its face at x = 2
    CharacterController& cc = Character({0, 0, 0});
    Walk(cc, {0, 0, 0}, 0.1f);
    CollisionFlags seen = CollisionFlags::None;
    for (int i = 0; i < 120; ++i) {
        engine->Frame(kFrame);
        seen = seen | cc.Move(glm::vec3(3, 0, 3) * kFrame);
        ASSERT_LE(Feet(cc).x, 2 - cc.radius + 1e-3f) << "step " << i;
    }
    EXPECT_TRUE(Any(seen, CollisionFlags::Sides));
    EXPECT_GT(Feet(cc).x, 2 - cc.radius - cc.skinWidth - 0.05f) << "it reached the wall";
    EXPECT_NEAR(Feet(cc).z, 6, 0.3f) << "and kept going along it";
}

TEST_F(CharacterControllerTest, StepsUpSmallStepsOnlyAndStopsAtWallsWhateverTheSpeed) {
    StaticBox("Step", {3, 0.1f, 0}, {2, 0.2f, 4});    // 0.2 m high, from x = 2 to 4
    StaticBox("Ledge", {3, 0.3f, 6}, {2, 0.6f, 4});   // 0.6 m high
    StaticBox("Thin", {0, 1, -5}, {4, 2, 0.05f});     // 5 cm thick, at z = -5
    CharacterController& low = Character({0, 0, 0});
    Walk(low, {0, 0, 0}, 0.1f);
    Walk(low, {3, 0, 0}, 1.0f);
    EXPECT_GT(Feet(low).x, 2.5f);
    EXPECT_NEAR(Feet(low).y, 0.2f, low.skinWidth + 0.02f) << "up on the step";
    EXPECT_TRUE(low.IsGrounded());

    CharacterController& high = Character({0, 0, 6});
    Walk(high, {0, 0, 0}, 0.1f);
    Walk(high, {3, 0, 0}, 1.0f);
    EXPECT_LT(Feet(high).x, 2 - high.radius + 1e-3f) << "a ledge above the step offset stops it";
    EXPECT_LT(Feet(high).y, 0.1f);

    // One move of 100 m straight at a thin wall ends in front of it.
    CharacterController& fast = Character({0, 0, 0});
    Walk(fast, {0, 0, 0}, 0.1f);
    const CollisionFlags flags = fast.Move({0, 0, -100});
    EXPECT_TRUE(Any(flags, CollisionFlags::Sides));
    EXPECT_GT(Feet(fast).z, -5 + fast.radius - 1e-3f);
}

TEST_F(CharacterControllerTest, WalksUpSlopesWithinTheSlopeLimitOnly) {
    // Two ramps rising towards +x from the ground at x = 2, one at 25°, one at 60°.
    for (const auto& [z, degrees] : {std::pair{0.0f, 25.0f}, std::pair{6.0f, 60.0f}}) {
        GameObject& ramp = scene().CreateObject("Ramp");
        const float a = glm::radians(degrees);
        // A 10 m board whose top face passes through (2, 0, z), turned up by `degrees`.
        ramp.GetTransform().SetRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
        ramp.GetTransform().SetPosition(glm::vec3(2, 0, z) + glm::vec3(5 * std::cos(a), 5 * std::sin(a), 0) +
                                        glm::vec3(std::sin(a), -std::cos(a), 0) * 0.25f);
        ramp.AddComponent<BoxCollider>()->SetSize({10, 0.5f, 3});
    }
    CharacterController& gentle = Character({0, 0, 0});
    CharacterController& steep = Character({0, 0, 6});
    Walk(gentle, {0, 0, 0}, 0.1f);
    Walk(steep, {0, 0, 0}, 0.1f);
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {
        engine->Frame(kFrame);
        gentle.SimpleMove({2, 0, 0});
        steep.SimpleMove({2, 0, 0});
        if (Feet(gentle).x < 1.5f) lowest = std::min(lowest, Feet(gentle).y);
    }
    EXPECT_NEAR(lowest, gentle.skinWidth, 0.01f) << "on flat ground it rests the skin width up, without bobbing";
    EXPECT_GT(Feet(gentle).x, 4);
    EXPECT_NEAR(Feet(gentle).y, (Feet(gentle).x - 2) * std::tan(glm::radians(25.0f)), 0.2f) << "on the ramp";
    EXPECT_TRUE(gentle.IsGrounded());
    EXPECT_LT(Feet(steep).x, 2.2f);
    EXPECT_LT(Feet(steep).y, 0.4f) << "no further up than a step";
}

TEST_F(CharacterControllerTest, LayersThePhysicsMatrixIgnoresDoNotBlock) {
    StaticBox("Glass", {0, 1, 3}, {4, 2, 0.5f}, 6);
    physics->IgnoreLayerCollision(6, 2, true);
    CharacterController& ghost = Character({0, 0, 0}, 2);
    Walk(ghost, {0, 0, 3}, 2.0f);
    EXPECT_GT(Feet(ghost).z, 5) << "through the glass";
    EXPECT_TRUE(ghost.IsGrounded()) << "but still on the ground";
    CharacterController& walker = Character({1, 0, 0}, 0);
    Walk(walker, {0, 0, 3}, 2.0f);
    EXPECT_LT(Feet(walker).z, 3 - 0.25f - walker.radius + 1e-3f);
}

TEST_F(CharacterControllerTest, OutOfTheWorldItMovesFreelyAndUnusableValuesStayFinite) {
    // Switched off, it has left the world: a move goes where it is told.
    CharacterController& cc = Character({0, 0, 0});
    cc.SetEnabled(false);
    StaticBox("Wall", {0, 1, 1}, {4, 2, 0.5f});
    cc.Move({0, 0, 3});
    EXPECT_NEAR(Feet(cc).z, 3, 1e-5f);
    cc.SetEnabled(true);
    EXPECT_EQ(cc.Move({NAN, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(Feet(cc).z, 3, 1e-5f);
    // Sizes that are no number, set from code, still give a finite move.
    cc.radius = NAN;
    cc.height = INFINITY;
    cc.skinWidth = NAN;
    cc.stepOffset = NAN;
    cc.slopeLimit = NAN;
    cc.center = {NAN, 0, 0};
    Walk(cc, {1, 0, 0}, 0.5f);
    const glm::vec3 p = Feet(cc);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

} // namespace
} // namespace vesk
