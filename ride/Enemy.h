#pragma once

#include "ride/Unit.h"

namespace vesk {

class Collider;

/// A rival: a unit without a finger. It rides under the unit's rules, sleeps as a kinematic body
/// until an activator wakes it (when placed beyond the activation radius), and dies in a killer zone.
class Enemy : public Unit {
public:
    /// Template of the death effect, created 3 units above the rival; may be missing.
    Ref<GameObject> _deathFX;
    /// Distance from the player (world units) beyond which the rival starts frozen.
    float _activationRadius = 400.0f;

    /// The body becomes simulated.
    void Activate();
    /// The body becomes kinematic, frozen out of the simulation.
    void Deactivate();
    /// Level-building aid: puts the rival on the scene's spline path, at a random lane.
    void AlignToGround();

    /// Killer zones kill the rival; activators wake it.
    void OnTriggerEnter(Collider& other) override;

protected:
    void Initialize() override;

private:
    // Set by the first killer zone, so that the effect and the removal happen once.
    bool killedByZone_ = false;
};

} // namespace vesk
