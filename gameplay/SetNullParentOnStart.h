#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Moves its object to the scene's root before its first frame, keeping its world placement.
class SetNullParentOnStart : public SmartScript {
public:
    void Start() override;
};

} // namespace vesk
