#pragma once

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Animator;
class AnimationClip;
class ClipPlayer;

/// Plays a gatherer's model clips from the parameters its states set on the gatherer's animator:
/// the walk while "Speed" is above 0, the run while "Flee" is on, a chop for each "Harvest", and
/// the rest pose otherwise. Sits on the model, beside its ClipPlayer, below the animator.
class GathererPose : public SmartScript {
public:
    /// Loop played while walking; may be missing (then it rests).
    Ref<AnimationClip> _walk;
    /// Loop played while fleeing; may be missing (then it walks).
    Ref<AnimationClip> _run;
    /// One swing played for each unit harvested; may be missing.
    Ref<AnimationClip> _chop;
    /// Seconds of each cross-fade, 0..10.
    float _fade = 0.15f;

    /// Finds the animator above and the clip player beside it; logs once when either is missing.
    void Start() override;
    /// Follows the animator's parameters.
    void Update() override;

private:
    // The clip the parameters ask for now; null for the rest pose.
    AnimationClip* Wanted();

    Ref<Animator> animator_;
    Ref<ClipPlayer> player_;
    const AnimationClip* playing_ = nullptr;
};

} // namespace vesk
