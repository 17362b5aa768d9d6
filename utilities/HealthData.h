#pragma once

#include "platform/data/Asset.h"

namespace vesk {

/// A maximum of hit points shared by many objects (one asset file per shared maximum), read by a
/// Health in health-data mode.
class HealthData : public Asset {
public:
    /// The shared maximum, points; above 0.
    int maxPoints = 0;
};

} // namespace vesk
