#pragma once

#include <string>

#include "core/SmartScript.h"
#include "platform/events/EventList.h"

namespace vesk {

/// Invokes `action` in every frame in which `keyCode` went down.
class DoActionOnKeyDown : public SmartScript {
public:
    /// SDL key name, any letter case ("Space", "A", "Left"); empty: no key.
    std::string keyCode;
    /// Calls made when the key goes down.
    EventList action;

    void Update() override;
};

} // namespace vesk
