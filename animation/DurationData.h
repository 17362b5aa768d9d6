#pragma once

#include <glm/glm.hpp>

#include "platform/data/Asset.h"

namespace vesk {

/// A duration range shared by many animations (one asset file per shared duration).
class DurationData : public Asset {
public:
    /// The range, x to y, in seconds.
    glm::vec2 value{0.0f};

    /// `value`.
    glm::vec2 Value() const { return value; }
};

} // namespace vesk
