#pragma once

#include <glm/glm.hpp>

#include "platform/tween/TweenManager.h"

namespace vesk {

class Transform;

namespace Utilities {

/// A serialisable animation setting that can play itself on a transform.
struct AnimationSettingsBase {
    /// Settings are used through this base.
    virtual ~AnimationSettingsBase() = default;
    /// Starts the tween on `target`, with the tweens of its scene, and returns it.
    virtual Tween Play(Transform& target) const = 0;
};

/// Moves the target's position to (or, relative, by) `to`.
struct Move : AnimationSettingsBase {
    /// Destination, or offset when relative.
    glm::vec3 to{0.0f};
    /// Seconds.
    float duration = 1;
    vesk::Ease ease = vesk::Ease::Linear;
    bool isRelative = true;
    Tween Play(Transform& target) const override;
};

/// Scales the target uniformly to (or, relative, by) `to`.
struct Scale : AnimationSettingsBase {
    /// Uniform end scale, or offset when relative.
    float to = 1;
    /// Seconds.
    float duration = 1;
    vesk::Ease ease = vesk::Ease::Linear;
    bool isRelative = false;
    Tween Play(Transform& target) const override;
};

/// Rotates the target the shortest way to the Euler angles `to` (degrees), in its parent's space
/// when `isLocal`.
struct Rotation : AnimationSettingsBase {
    /// End Euler angles in degrees, or offset when relative.
    glm::vec3 to{0.0f};
    /// Seconds.
    float duration = 1;
    vesk::Ease ease = vesk::Ease::Linear;
    bool isRelative = false;
    bool isLocal = false;
    Tween Play(Transform& target) const override;
};

} // namespace Utilities
} // namespace vesk
