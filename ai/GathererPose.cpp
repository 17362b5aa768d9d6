/*
 * Chooses which clip the model plays from the animator's parameters. Each frame a harvest trigger
 * comes first, then a chop still in progress, and last the looping clip or rest pose; playing_
 * remembers the choice so that a clip is started only on a change.
 */
#include "ai/GathererPose.h"

#include "platform/animator/AnimationClip.h"
#include "platform/animator/Animator.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/log/Log.h"

namespace vesk {

namespace {
const int kSpeed = Animator::StringToHash("Speed");
const int kHarvest = Animator::StringToHash("Harvest");
const int kFlee = Animator::StringToHash("Flee");
} // namespace

void GathererPose::Start() {
    animator_ = Ref<Animator>(GetComponentInParent<Animator>());
    player_ = Ref<ClipPlayer>(GetComponent<ClipPlayer>());
    if (!animator_.Get() || !player_.Get())
        Log::Error("GathererPose on '" + Name() + "' needs a ClipPlayer on its object and an Animator above it");
}

AnimationClip* GathererPose::Wanted() {
    // Update has already checked that the animator exists; any other caller must do the same.
    Animator& animator = *animator_.Get();
    // Fleeing is tested before speed, so the run wins when both apply.
    if (animator.GetBool(kFlee) && _run.Get()) return _run.Get();
    if (animator.GetFloat(kSpeed) > 0.0f) return _walk.Get();
    return nullptr;
}

void GathererPose::Update() {
    ClipPlayer* player = player_.Get();
    if (!animator_.Get() || !player) return;
    // Without a chop clip the trigger is still consumed, and the frame goes on to the walk, run or
    // rest choice.
    if (animator_.Get()->ConsumeTrigger(kHarvest)) {
        if (AnimationClip* chop = _chop.Get()) {
            // A chop restarts even while the last one is still swinging.
            player->Stop();
            player->Play(*chop);
            playing_ = chop;
            return;
        }
    }
    // A finished chop gives way to what the parameters ask for.
    if (playing_ && playing_ == _chop.Get() && player->IsPlaying()) return;
    AnimationClip* wanted = Wanted();
    // Returning here keeps a running loop from being faded in again every frame.
    if (wanted == playing_) return;
    if (wanted)
        player->CrossFade(*wanted, _fade);
    else
        player->Stop(_fade);
    playing_ = wanted;
}

} // namespace vesk
