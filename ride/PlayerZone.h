#pragma once

#include <array>

#include "core/SmartScript.h"
#include "platform/physics/Collider.h"

namespace vesk {

class Player;

/// Base of a trigger zone that reacts to the player riding in. The player carries several
/// colliders, each of which enters on its own; the zone reacts once per ride-in, when the first
/// of them enters while none is inside. Colliders of other objects (rivals) are ignored.
class PlayerZone : public SmartScript {
public:
    /// Player colliders inside the zone tracked at once; further ones enter unseen.
    static constexpr int kMaxInside = 8;

    /// Counts a player collider in; the first one calls OnPlayerEnter.
    void OnTriggerEnter(Collider& other) override;
    /// Counts a player collider out.
    void OnTriggerExit(Collider& other) override;

protected:
    /// The player rode into the zone.
    virtual void OnPlayerEnter(Player& player) = 0;

private:
    // Player colliders inside; an exit is not reported for a collider that was switched off
    // or destroyed, so such entries are dropped when the next one enters.
    std::array<Ref<Collider>, kMaxInside> inside_;
};

} // namespace vesk
