#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/animator/Animator.h"
#include "platform/base/Object.h"
#include "platform/scene/Transform.h"

namespace vesk {

/// Spins a wheel transform about a local axis every frame at `degreesPerSecond` × the animator's
/// float parameter (e.g. "SpiningSpeed"): 0 stops the wheel, 1 spins it at the full rate.
class WheelSpinner final : public Component {
public:
    /// Animator to read; when missing, the nearest one on this object or its parents.
    Ref<Animator> animator;
    /// The transform that spins; when missing, this object's own.
    Ref<Transform> wheel;
    /// Spin axis in the wheel's local space (normalised on use; zero means no spin).
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    /// Full spin rate, degrees per second (negative spins the other way).
    float degreesPerSecond = 720.0f;
    /// Name of the float parameter that scales the rate.
    std::string parameter = "SpiningSpeed";

    void Awake() override;
    void Update() override;

private:
    void Rehash();

    int parameterId_ = 0;
    std::string hashedName_; // name parameterId_ was computed from
};

} // namespace vesk
