#pragma once

#include "core/SmartScript.h"
#include "platform/math/AnimationCurve.h"

namespace vesk {

class ParticleSystem;
class Player;

/// Wind streaks around the player: each frame they roll with the player's fall and emit more
/// particles the faster the player goes.
class WindController : public SmartScript {
public:
    /// The player whose body is followed; required.
    Ref<Player> _player;
    /// Player body's vertical speed (units/s) to the streaks' roll angle, degrees.
    AnimationCurve _fallingSpeedCurve;
    /// Player body's speed (units/s) to particles per second.
    AnimationCurve _particleEmissionCurve;
    /// The streak particles; required.
    Ref<ParticleSystem> _particle;
    /// Roll angle (local z, degrees) given at the last frame.
    float _angleZ = 0.0f;

    /// Reports missing references.
    void Start() override;
    /// Rolls the object and sets the emission rate from the player body's velocity.
    void Update() override;
};

} // namespace vesk
