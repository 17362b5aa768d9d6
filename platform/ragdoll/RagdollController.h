#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Whether the controller drives its limbs at all.
enum class RagdollMode {
    Disabled, ///< limbs are left alone
    Active,   ///< limbs follow the animated pose (alive) or fall freely (dead)
};

/// Life state of the ragdoll.
enum class RagdollState {
    Alive, ///< limbs follow the animated pose
    Dead,  ///< limbs are free dynamic bodies
};

/// One limb: a rigid body that follows an animated target transform; editor-set.
struct RagdollMuscle {
    Ref<Transform> target;      ///< animated pose of the limb; may be missing (the limb is skipped)
    Ref<Rigidbody> body;        ///< the limb's body; may be missing (the limb is skipped)
    float muscleWeight = 1.0f;  ///< 0..1, scales the pull toward the pose
    float mappingWeight = 1.0f; ///< 0..1, scales how much physics moves this limb
};

/// An active ragdoll over a set of limb bodies. Each fixed step, while on, Active and Alive:
/// - with an effective mapping weight w = blended mappingWeight × the limb's mappingWeight of 0,
///   the limb is kinematic and moved exactly onto its target;
/// - with w above 0 the limb is dynamic and each step its velocity closes the fraction
///   muscleWeight × limb muscleWeight × (1 − w) of the gap to the target's velocity-matching
///   pull, so it springs toward the pose and wobbles more the higher w is.
/// The blended mapping weight moves toward mappingWeight at 1 / blendTime per second (at once
/// for a blend time of 0) and starts from 0 each time the controller is switched on.
/// Switching the controller off (or mode Disabled) while alive makes the limbs kinematic at
/// their targets; they then move only with their parents. SetState(Dead) at once makes every
/// limb a free dynamic body that keeps the velocity it was following with, so impulses fling it.
class RagdollController final : public Component {
public:
    /// Target mapping weight, 0 (the animated pose alone) to 1 (physics fully in charge).
    float mappingWeight = 0.0f;
    /// Seconds over which the mapping weight moves to a new target; 0 is at once.
    float blendTime = 0.0f;
    /// Overall muscle weight, 0..1, scaling every limb's pull toward the pose.
    float muscleWeight = 1.0f;
    /// The limbs.
    std::vector<RagdollMuscle> muscles;

    RagdollMode Mode() const { return mode_; }
    /// Switches the controller's drive; Disabled while alive parks the limbs on their targets.
    void SetMode(RagdollMode mode);
    RagdollState State() const { return state_; }
    /// Dead takes effect at once (limbs become free); Alive hands the limbs back to the pose.
    void SetState(RagdollState state);
    /// Mapping weight in effect now, after blending, 0..1.
    float CurrentMappingWeight() const { return currentMapping_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend void RegisterRigTypes();

    struct Track {
        glm::vec3 lastTarget{0.0f};
        glm::vec3 velocity{0.0f}; // target's velocity over the last step, m/s
        bool seen = false;
    };

    bool Drives() const { return IsActiveAndEnabled() && mode_ == RagdollMode::Active; }
    void Park();     // alive limbs: kinematic, on their targets
    void SetFree(); // every limb: dynamic, moving as its target did
    Track& TrackOf(std::size_t index);

    RagdollMode mode_ = RagdollMode::Active;
    RagdollState state_ = RagdollState::Alive;
    float currentMapping_ = 0.0f;
    std::vector<Track> tracks_;
};

} // namespace vesk
