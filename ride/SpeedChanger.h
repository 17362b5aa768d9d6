#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

class Destructable;
class Player;
class Text;

/// A speed gate on the track: the player running through it is kicked forward (positive value)
/// or back (negative value), its nitro tank grows or shrinks by a thousandth per unit of value,
/// and the gate bursts and disappears. Rivals pass through it untouched.
class SpeedChanger : public SmartScript {
public:
    /// Tank size change per unit of gate value.
    static constexpr float kCapacityPerUnit = 0.001f;

    /// Label on the gate showing the value; may be missing.
    Ref<Text> _txtValue;
    /// The gate's value; drawn from _nitroRange at set-up when that range is not zero.
    int _nitroChange = 0;
    /// Range (x to y, both included, each truncated toward zero) the value is drawn from; (0, 0)
    /// keeps _nitroChange as set.
    glm::vec2 _nitroRange{0.0f};
    /// The gate model, detached and burst when the gate is used; may be missing.
    Ref<Destructable> _destructable;

    /// Applies the gate to `player` (impulse, tank size, haptic pulse, the player's OnSpeedGate,
    /// burst) and destroys the gate. Only the first use counts: the gate is gone at the end of that frame.
    void Do(Player& player);

    /// Draws the value when a range is set and writes the label.
    void Start() override;
    /// A collision with the player's object uses the gate.
    void OnCollisionEnter(const Collision& collision) override;
    /// A collider of the player's object entering the gate uses it.
    void OnTriggerEnter(Collider& other) override;

private:
    void TryUse(GameObject* other);

    bool used_ = false;
};

} // namespace vesk
