#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "interface/UIAnim.h"
#include "platform/ui/RoundedImage.h"

namespace vesk {

/// Tweens the corner radius of rounded images on press / hover and back.
class RoundnessUIAnim : public UIAnim {
public:
    /// Corner radius on press / hover, canvas units.
    float to = 12.0f;
    /// The images animated (at least one); left empty, every rounded image of the object and its
    /// descendants.
    std::vector<Ref<RoundedImage>> targets;
    /// The first target's four corner radii when the animation woke.
    glm::vec4 originalRadius{0.0f};

    /// Every target's radii from its first corner radius to `endValue` over `duration`, all four
    /// corners set to the current value at each step.
    void Animate(float endValue);
    /// Animate(to).
    void Positive() override { Animate(to); }
    /// Animate(originalRadius.x).
    void Negative() override { Animate(originalRadius.x); }

    /// Fills an empty target list and records the first target's radii; fails with an error
    /// when there is no target at all.
    void Awake() override;
};

} // namespace vesk
