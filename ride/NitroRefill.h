#pragma once

#include "core/SmartScript.h"

namespace vesk {

class Collider;

/// The tank part of a nitro pickup: the player entering this object's trigger gets `_amount` of a
/// full tank added to its nitro (clamped to the tank), once. Its object usually also carries the
/// pickup's NOS, whose effect a DoActionOnPlayerEnter plays; rivals pass through untouched.
class NitroRefill : public SmartScript {
public:
    /// Share of a full tank added, 0..1.
    float _amount = 0.5f;
    /// The pickup has been used.
    bool used = false;

    /// Reports an amount outside 0..1 once.
    void Start() override;
    /// Fills the entering player's tank, the first time only.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
