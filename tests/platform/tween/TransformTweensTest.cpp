/*
 * Tests the transform shortcuts: blended moves, punches, shakes, rotation modes, jumps and plain
 * moves. The fixture builds a fresh engine with one box for each test, and Run advances only the
 * tween manager, in fixed steps, so values can be checked at exact moments. Most tests use a
 * linear ease so that the expected values follow from simple proportions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// A power of two, so adding steps up has no rounding error: 64 of them make exactly one second.
constexpr float kStep = 1.0f / 64;

class TransformTweens : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        // The scene owns the box and its transform; these pointers are valid only until the box is
        // destroyed or the engine goes.
        box = &engine->ActiveScene().CreateObject("Box");
        t = &box->GetTransform();
    }
    TweenManager& Tweens() { return engine->Tweens(); }
    // Steps the tweens directly, so that pass ends fall on exact steps.
    void Run(float seconds, const std::function<void()>& each = nullptr) {
        // Adding 0.5 rounds to the nearest whole step, so 0.25 seconds is 16 steps. `each` runs
        // after every update and sees the new values.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) {
            Tweens().Update(UpdateKind::Normal, kStep, kStep);
            if (each) each();
        }
    }

    std::unique_ptr<Engine> engine;
    GameObject* box;
    Transform* t;
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTweens, BlendableMovesAddUpAndKeepOtherMoves) {
    t->SetLocalPosition({1, 1, 1});
    Tweens().BlendableLocalMoveBy(*t, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens().BlendableLocalMoveBy(*t, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens().BlendableLocalMoveBy(*t, {0, 3, 0}, 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    // x is 1 plus half of 2 and half of 1; y has finished its move of 3.
    ExpectVec(t->LocalPosition(), {2.5f, 4, 1});
    t->Translate({0, 0, 5}); // a move from elsewhere stays
    Run(0.5f);
    // The tweens add their change since the last step instead of writing an absolute position, so
    // the 5 on z survives and x ends at 1 + 2 + 1.
    ExpectVec(t->LocalPosition(), {4, 4, 6});
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TransformTweens, PunchSwingsBothWaysAndReturnsToTheStart) {
    struct Case {
        float elasticity;
        bool swingsPast;
    };
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.elasticity);
        t->SetLocalScale(glm::vec3(1));
        float lo = 1, hi = 1;
        Tweens().PunchScale(*t, glm::vec3(0.5f), 1, 4, c.elasticity).SetEase(Ease::Linear);
        // Tracks the extremes at every step, because the scale is back at 1 by the time Run
        // returns.
        Run(1, [&] {
            lo = std::min(lo, t->LocalScale().x);
            hi = std::max(hi, t->LocalScale().x);
        });
        EXPECT_GT(hi, 1.4f);
        if (c.swingsPast) EXPECT_LT(lo, 0.7f);
        else EXPECT_GE(lo, 1.0f - 1e-6f);
        EXPECT_EQ(t->LocalScale(), glm::vec3(1)) << "exactly back";
    }
    t->SetLocalPosition({3, 0, 0});
    Tweens().PunchPosition(*t, {0, 1, 0}, 0.5f);
    Run(0.25f);
    EXPECT_NE(t->LocalPosition(), glm::vec3(3, 0, 0));
    Run(0.25f);
    EXPECT_EQ(t->LocalPosition(), glm::vec3(3, 0, 0));
}

TEST_F(TransformTweens, ShakeStaysWithinStrengthFadesAndEndsAtTheStart) {
    const glm::vec3 start(5, 5, 0);
    auto shake = [&](std::optional<uint32_t> seed, bool fadeOut) {
        // Every run begins at the same place and records offsets from it, so whole paths can be
        // compared.
        t->SetLocalPosition(start);
        std::vector<glm::vec3> path;
        Tweens().ShakePosition(*t, 1, {2, 2, 0}, 20, 90, fadeOut, seed).SetEase(Ease::Linear);
        Run(1, [&] { path.push_back(t->LocalPosition() - start); });
        return path;
    };
    const std::vector<glm::vec3> path = shake(7u, true);
    float early = 0, late = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_LE(std::abs(path[i].x), 2 + 1e-4f);
        EXPECT_LE(std::abs(path[i].y), 2 + 1e-4f);
        EXPECT_EQ(path[i].z, 0) << "no strength on z";
        const float d = glm::length(path[i]);
        // Compares the largest offset of the first 16 of the 64 steps with that of the last 16;
        // single samples could be near zero by chance.
        if (i < path.size() / 4) early = std::max(early, d);
        else if (i >= 3 * path.size() / 4) late = std::max(late, d);
    }
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early * 0.6f) << "fading out";
    EXPECT_EQ(t->LocalPosition(), start);

    // Exact equality is fair here, as both runs take the same steps from the same start.
    EXPECT_EQ(shake(7u, true), path) << "one seed, one path";
    EXPECT_NE(shake(8u, true), path);
    Tweens().Seed(3);
    const auto drawn = shake(std::nullopt, false);
    // Resetting the stream makes the second unseeded shake draw the same seed as the first.
    Tweens().Seed(3);
    EXPECT_EQ(shake(std::nullopt, false), drawn) << "seeds drawn from the manager's stream";
}

TEST_F(TransformTweens, RotationBeyond360TurnsInFullAndFastTakesTheShortWay) {
    float turned = 0, last = 0;
    Tweens().LocalRotate(*t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
        float z = t->LocalEulerAngles().z, d = z - last;
        // The angle wraps at 360, so a step from 348.75 to 0 gives -348.75; adding 360 restores
        // the real 11.25 degrees, which is 720 / 64.
        if (d < -180) d += 360;
        turned += d;
        last = z;
    });
    Run(0.125f);
    // An eighth of 720 degrees.
    EXPECT_NEAR(t->LocalEulerAngles().z, 90, 1e-2f);
    Run(0.875f);
    EXPECT_NEAR(turned, 720, 1e-2f) << "two full turns";

    t->SetLocalEulerAngles({0, 0, 0});
    Tweens().LocalRotate(*t, {0, 0, 270}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Half of -90 is -45, which reads as 315.
    EXPECT_NEAR(t->LocalEulerAngles().z, 315, 1e-2f) << "the short way round is -90";
    Run(0.5f);
    EXPECT_NEAR(t->LocalEulerAngles().z, 270, 1e-2f);

    t->SetLocalEulerAngles({0, 0, 0});
    Tweens().LocalRotate(*t, {0, 0, 720}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(glm::length(t->LocalEulerAngles()), 0, 1e-2f) << "720 is no turn at all the short way";
}

TEST_F(TransformTweens, JumpHopsAndLands) {
    Tweens().Jump(*t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Run(0.25f);
    // A quarter of the way along x, at the top of the first of two hops, each half a second long.
    ExpectVec(t->Position(), {1, 2, 0});
    Run(0.25f);
    // Between the hops the box is back on the ground.
    ExpectVec(t->Position(), {2, 0, 0});
    Run(0.5f);
    EXPECT_EQ(t->Position(), glm::vec3(4, 0, 0));
}

TEST_F(TransformTweens, ShortcutsPlaceAndEndWithTheirObject) {
    GameObject& parent = engine->ActiveScene().CreateObject("Parent");
    parent.GetTransform().SetPosition({1, 0, 0});
    t->SetParent(&parent.GetTransform());
    Tweens().Move(*t, {5, 0, 0}, 0.5f);
    Tweens().Scale(*t, 3, 0.5f);
    Run(0.5f);
    // Move takes a world position, so with the parent at x = 1 a target of 5 is 4 in local space.
    ExpectVec(t->LocalPosition(), {4, 0, 0});
    EXPECT_EQ(t->LocalScale(), glm::vec3(3));

    int completed = 0;
    Tween move = Tweens().LocalMove(*t, {9, 9, 9}, 1).OnComplete([&] { ++completed; });
    // The move and scale above have finished, so this is the only tween left to kill.
    EXPECT_EQ(Tweens().KillByTarget(t), 1) << "tagged with the transform";
    move = Tweens().LocalMove(*t, {9, 9, 9}, 1).OnComplete([&] { ++completed; });
    Run(0.25f);
    // `t` and `box` dangle from here on; only the tween handle may still be used.
    engine->ActiveScene().DestroyImmediate(*box);
    Run(0.25f);
    EXPECT_FALSE(move.IsActive()) << "ends with its object";
    // Neither the killed tween nor the one that lost its object may report completion.
    EXPECT_EQ(completed, 0);
}

} // namespace
} // namespace vesk
