#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/routine/Routine.h"

namespace vesk {

class Rigidbody;

/// On every switch-on, flings the rigid bodies of its object and its descendants away from an
/// origin, each with its own random force and radius.
class ExplosionForceApplier : public SmartScript {
public:
    /// Range of the explosion force per body, newtons (VeskMath::RandomFloat).
    glm::vec2 _force{0.0f};
    /// Range of the explosion radius per body, world units.
    glm::vec2 _radius{0.0f};
    /// Upward modifier of the explosion, world units.
    float _upwardsModifier = 0.0f;
    /// Centre of the explosion; this component's own transform when not set.
    Ref<Transform> _origin;
    /// Whether the editor draws the radius.
    bool _showGizmoo = true;

    /// Draws a force, then a radius, for each active body in order, and applies them at the
    /// next physics step.
    void OnEnable() override;

private:
    struct Push {
        Ref<Rigidbody> body;
        float force;
        float radius;
    };

    Routine ApplyAtNextStep();

    std::vector<Push> pending_;
};

} // namespace vesk
