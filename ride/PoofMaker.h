#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Puffs of dust where riders cross a trigger zone: one left behind where a rider enters, one
/// that rides along with the rider where it leaves.
class PoofMaker : public SmartScript {
public:
    /// Template of the puff effect; required.
    Ref<GameObject> _poofPrefab;

    /// Reports a missing template.
    void Start() override;
    /// A rider entering: a puff at its position, unrotated, at the scene root.
    void OnTriggerEnter(Collider& other) override;
    /// A rider leaving: a puff at its position, unrotated, as a child of the rider.
    void OnTriggerExit(Collider& other) override;

private:
    void Puff(GameObject& rider, bool attach);
};

} // namespace vesk
