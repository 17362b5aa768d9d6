#pragma once

#include <glm/glm.hpp>

namespace vesk {

/// A measured input mapped linearly onto an output, eased per update (editor-set).
struct InOutput {
    /// Low (x) and high (y) input.
    glm::vec2 input{0.0f, 30.0f};
    /// Output at the low (x) and the high (y) input.
    glm::vec2 output{60.0f, 75.0f};
    /// Fraction of the remaining gap closed per update, in [0, 1] (clamped when used).
    float lerpTime = 0.05f;
};

} // namespace vesk
