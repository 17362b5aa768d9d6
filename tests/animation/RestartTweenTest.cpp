/*
 * Restarts finished animations by id, directly through TweenSugar::RestartTween and through a
 * button's event list read from scene data. SetUp loads a small scene from inline JSON and runs it
 * past the end of its animations, so a transform found at its start value afterwards must have
 * been restarted.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "animation/TweenSugar.h"
#include "platform/data/SceneFile.h"
#include "platform/events/FeedbackPlayer.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/animation/AnimationFixture.h"

namespace vesk {
namespace {

class RestartTweenTest : public test::AnimationFixture {
protected:
    // A: two "pop" animations and an "idle" one; B: a "pop" of its own; a button whose press
    // restarts A's "pop" animations through its event list.
    void SetUp() override {
        AnimationFixture::SetUp();
        SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [
            {"name": "A", "components": [
                {"type": "TweenAnimation", "id": "pop", "animationType": "Move", "to": [1, 0, 0], "duration": 0.5},
                {"type": "TweenAnimation", "id": "pop", "animationType": "Scale", "to": [2, 2, 2], "duration": 0.5},
                {"type": "TweenAnimation", "id": "idle", "animationType": "Rotate", "to": [0, 0, 90], "duration": 0.5}]},
            {"name": "B", "components": [
                {"type": "TweenAnimation", "id": "pop", "animationType": "Move", "to": [1, 0, 0], "duration": 0.5}]},
            {"name": "Button", "components": [
                {"type": "FeedbackPlayer", "onPlay": [{"target": {"ref": "A"}, "component": "TweenAnimation",
                                                       "method": "RestartById", "argument": "pop"}]}]}]})"),
                             S(), "scenes/Restart.json", nullptr);
        a = S().Find("A");
        b = S().Find("B");
        Seconds(0.6f); // every animation at its end
    }

    // The Move animations of A and B share the end point (1, 0, 0), so one check serves both
    // objects.
    void ExpectAtEnd(const GameObject& o) {
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    }

    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(RestartTweenTest, RestartsOnlyThatIdOnThatObjectFromItsStart) {
    // The result is the number of animations restarted: A's Move and Scale share the id, while B's
    // "pop" is not counted because the search stays on the given object.
    EXPECT_EQ(TweenSugar::RestartTween(*a, "pop"), 2);
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0)) << "back at the start at once";
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_NEAR(a->GetTransform().LocalEulerAngles().z, 90, 1e-3f) << "another id is left alone";
    ExpectAtEnd(*b);
    Seconds(0.25f);
    EXPECT_GT(a->GetTransform().LocalPosition().x, 0.2f) << "playing again";
    EXPECT_LT(a->GetTransform().LocalPosition().x, 1);
    Seconds(0.35f);
    ExpectAtEnd(*a);
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(RestartTweenTest, AnIdNoAnimationHasRestartsNothing) {
    EXPECT_EQ(TweenSugar::RestartTween(*a, "missing"), 0);
    EXPECT_EQ(TweenSugar::RestartTween(*a, ""), 0);
    // A wrongly restarted animation would still be under way 0.1 s into its 0.5 s and miss its end
    // values.
    Seconds(0.1f);
    ExpectAtEnd(*a);
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(RestartTweenTest, ASceneEventListRestartsById) {
    S().Find("Button")->GetComponent<FeedbackPlayer>()->Play();
    // No frame has run since Play, so the event list is carried out, and the rewind done, within
    // that call.
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(1));
    ExpectAtEnd(*b);
}

} // namespace
} // namespace vesk
