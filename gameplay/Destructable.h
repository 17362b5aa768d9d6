#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

class Rigidbody;
class Transform;

/// An object that bursts once into prepared debris pieces flung by an explosion. Its object must
/// carry a rigid body.
class Destructable : public SmartScript {
public:
    /// Folder whose descendants are the debris; switched off until the burst; may be missing.
    Ref<Transform> _debrisFolder;
    /// The debris bodies, prepared by Do (or listed in the scene file); entries may be empty.
    std::vector<Ref<Rigidbody>> _debris;
    /// Explosion force given to every debris piece, newtons.
    float _explosiveForce = 0.0f;
    /// Explosion centre relative to the object's position, world units.
    glm::vec3 _explosiveOffset{0.0f};
    /// Explosion radius, world units.
    float _explosiveForceRadius = 0.0f;
    /// Upward modifier of the explosion, world units.
    float _explosiveUpwards = 0.0f;
    /// Each torque component is drawn in [-_torqueAmplitude, _torqueAmplitude]; 0 gives none.
    float _torqueAmplitude = 0.0f;

    /// Prepares the debris: every rigid body under the folder, each renderer given the object's material.
    void Do();
    /// Bursts the object, once: the debris is freed and flung, the object switched off.
    void Destruct();
};

} // namespace vesk
