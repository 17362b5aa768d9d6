#pragma once

#include "core/SmartScript.h"
#include "platform/events/EventList.h"

namespace vesk {

/// Invokes `action` once for every touch that began this frame.
class DoActionOnTap : public SmartScript {
public:
    /// Calls made per new touch.
    EventList action;

    void Update() override;
};

} // namespace vesk
