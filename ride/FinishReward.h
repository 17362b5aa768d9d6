#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/routine/Routine.h"

namespace vesk {

class Collider;
class ParticleSystem;

/// A breakable glass on the finish line: some of them (GameplaySettings.glassSuccessFactor) hold a
/// bonus. The player's entry into its trigger then breaks it after a random wait
/// (GameplaySettings.glassWaitTime, game time) through the Destructable on its object and bursts
/// flying coins out of it, once. Its object must carry a rigid body and a Destructable.
class FinishReward : public SmartScript {
public:
    /// Bonus range set in the scene, coins (x from, y to); the burst does not depend on it.
    glm::vec2 _rewardOnSuccess{0.0f};
    /// Sparkles played where the glass breaks, detached so that they outlive it; may be missing.
    Ref<ParticleSystem> _burstFX;
    /// This glass holds the bonus; drawn before the first frame.
    bool isSuccess = false;

    /// Draws isSuccess.
    void Start() override;
    /// The player's entry starts the reward, when this glass holds the bonus.
    void OnTriggerEnter(Collider& other) override;

private:
    Routine RewardRoutine();
};

/// A finish-line bonus that bursts flying coins out of itself when the player enters its trigger,
/// then switches its object off.
class EasyFinishReward : public SmartScript {
public:
    /// Sparkles played where the bonus opens, detached so that they outlive its object; may be missing.
    Ref<ParticleSystem> _burstFX;

    /// The player's entry bursts the coins and hides the object.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
