#pragma once

#include "core/SmartScript.h"
#include "platform/events/EventList.h"

namespace vesk {

/// Invokes an event list when the player enters this object's trigger, every time or only the
/// first time.
class DoActionOnPlayerEnter : public SmartScript {
public:
    /// Only the first entry of the player counts.
    bool _once = false;
    /// What the entry invokes.
    EventList _action;
    /// Entries of the player counted so far (runtime).
    int _enterCount = 0;

    /// Counts the entry and invokes _action when `other`'s object carries a Player.
    void OnTriggerEnter(Collider& other) override;
};

} // namespace vesk
