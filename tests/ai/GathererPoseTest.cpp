/*
 * Drives a gatherer's animation parameters by hand and checks which clip its model plays. The
 * parameters go into an Animator on the root object, and the pose on the child model turns them
 * into a clip on the ClipPlayer beside it. Frames must run after each change before the player is
 * read.
 */
#include <gtest/gtest.h>

#include "ai/GathererPose.h"
#include "platform/animator/AnimationClip.h"
#include "platform/animator/Animator.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/ai/AIFixture.h"

namespace vesk {
namespace {

class GathererPoseTest : public test::AIFixture {
protected:
    AnimationClip& Clip(const char* name) {
        // The cast below relies on this record type being the one handed to the loader.
        const RecordType& type = *TypeRegistry::Get().Find<AnimationClip>();
        return *static_cast<AnimationClip*>(engine->Assets().LoadAsset(std::string("clips/Gatherer") + name + ".json", type));
    }
    // Part frames round up: two and a half frames' worth of time runs three.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine->Frame(kFrame);
    }
};

TEST_F(GathererPoseTest, PlaysTheClipTheAnimatorParametersAskFor) {
    GameObject& root = scene().CreateObject("Gatherer");
    Animator& animator = *root.AddComponent<Animator>();
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddParameter("Flee", AnimatorParameterType::Bool);
    animator.AddParameter("Harvest", AnimatorParameterType::Trigger);
    GameObject& model = scene().CreateObject("Model", &root.GetTransform());
    ClipPlayer& player = *model.AddComponent<ClipPlayer>();
    GathererPose& pose = *model.AddComponent<GathererPose>();
    AnimationClip& walk = Clip("Walk");
    AnimationClip& run = Clip("Run");
    AnimationClip& chop = Clip("Chop");
    pose._walk = Ref<AnimationClip>(&walk);
    pose._run = Ref<AnimationClip>(&run);
    pose._chop = Ref<AnimationClip>(&chop);

    Frames(0.1f);
    EXPECT_EQ(player.Current(), nullptr); // at rest
    animator.SetFloat("Speed", 1);
    Frames(0.1f);
    EXPECT_EQ(player.Current(), &walk);
    animator.SetBool("Flee", true);
    Frames(0.1f);
    EXPECT_EQ(player.Current(), &run);
    // Both other requests are cleared first, so the trigger alone asks for a clip.
    animator.SetBool("Flee", false);
    animator.SetFloat("Speed", 0);
    animator.SetTrigger("Harvest");
    Frames(0.1f);
    EXPECT_EQ(player.Current(), &chop);
    EXPECT_FALSE(animator.GetBool("Harvest")); // the chop took the trigger
    Frames(0.1f);
    animator.SetFloat("Speed", 1);
    // This is 0.25 s after the trigger, still mid-swing; the next wait brings it to 0.55 s.
    Frames(0.05f);
    EXPECT_EQ(player.Current(), &chop); // a swing is not cut short
    Frames(0.3f);
    EXPECT_EQ(player.Current(), &walk); // the swing is over: it walks on
}

} // namespace
} // namespace vesk
