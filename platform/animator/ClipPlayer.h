#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animator/AnimationClip.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Plays AnimationClips on its own object's local transform, cross-fading between them. Every
/// clip in play has a weight that moves towards its target (1 for the clip asked for last, 0 for
/// the others) at 1 / fade length per second, so a full fade takes the fade length and a fade
/// from a partly faded state finishes proportionally sooner. Weights below 1 in total are filled
/// with the pose the object had when it woke. Clips advance on scaled game time.
class ClipPlayer final : public Component {
public:
    /// Clips blended at once; a new clip beyond that replaces the faintest one.
    static constexpr int kMaxLayers = 4;

    /// Editor-set: clip played (without a fade) when the object first wakes; may be missing.
    Ref<AnimationClip> clip;

    /// Fades `next` in over `fadeLength` seconds (0 or less: at once) and every other clip out.
    /// A clip still in play keeps its time, unless it is a finished non-looping one: it restarts.
    void CrossFade(AnimationClip& next, float fadeLength);
    /// CrossFade without a fade.
    void Play(AnimationClip& next) { CrossFade(next, 0.0f); }
    /// Fades everything out over `fadeLength` seconds, back to the pose at wake-up.
    void Stop(float fadeLength = 0.0f);

    /// The clip's weight in the blend, 0..1; 0 when it is not in play.
    float Weight(const AnimationClip& c) const;
    /// The clip asked for last, or nullptr.
    const AnimationClip* Current() const;
    /// A clip is asked for and has not reached its end (a looping one never does).
    bool IsPlaying() const;

    /// Records the wake pose and plays `clip` when set.
    void Awake() override;
    /// Advances the clips and the fades, then writes the blended pose.
    void Update() override;

private:
    struct Layer {
        Ref<AnimationClip> clip;
        float time = 0.0f;   // seconds played
        float weight = 0.0f; // 0..1
        float target = 0.0f; // 0 or 1
    };

    Layer* FindLayer(const AnimationClip& c);
    const Layer* FindLayer(const AnimationClip& c) const;
    void Retarget(const AnimationClip* next, float fadeLength);
    void ApplyPose();
    void DropFadedOut();

    std::array<Layer, kMaxLayers> layers_;
    float fadeRate_ = 0.0f; // weight per second; 0 means no fade is running
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
};

} // namespace vesk
