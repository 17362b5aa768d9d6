#pragma once

#include "core/SmartScript.h"
#include "gameplay/ICollectable.h"

namespace vesk {

/// Base of the things a CollectablesPicker picks: picked once, it does its work for the picker
/// and removes its object after a delay (through the object's Health when it has one).
class Collectable : public SmartScript, public ICollectable {
public:
    /// Seconds from the pick to the removal (real seconds through a Health, else game time);
    /// negative: never removed, 0: removed at the end of the frame.
    float _lifeTimeAfterPick = 1.0f;

    /// Whether it has been picked.
    bool IsPicked() const override { return isPicked_; }
    /// Marks it picked, schedules the removal, then OnPick(owner). Raises "Already picked!" when
    /// it was picked before, changing nothing.
    void Pick(GameObject& owner) override;

protected:
    /// What the collectable does for its picker.
    virtual void OnPick(GameObject& owner) = 0;

private:
    bool isPicked_ = false;
};

} // namespace vesk
