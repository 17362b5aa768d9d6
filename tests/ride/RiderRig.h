#pragma once

#include <cmath>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "ride/PhysicalWheel.h"

namespace vesk::test {

/// Layer of the test grounds; the wheels of RiderRig sense only it.
inline constexpr int kRigGroundLayer = 8;

/// A static slab whose top face passes through (x, 0) at the middle of [fromX, toX], tilted by
/// `riseDegrees` (positive: rising along +x).
inline void AddGroundSlab(Scene& scene, float fromX, float toX, float riseDegrees = 0.0f) {
    GameObject& o = scene.CreateObject("Ground");
    o.SetLayer(kRigGroundLayer);
    const float r = glm::radians(riseDegrees);
    o.GetTransform().SetPosition({(fromX + toX) / 2 + 0.5f * std::sin(r), -0.5f * std::cos(r), 0});
    o.GetTransform().SetEulerAngles({0, 0, riseDegrees});
    o.AddComponent<BoxCollider>()->SetSize({toX - fromX, 1, 10});
}

/// A wheel anchor at world `position` (under `parent` when given) with a 0.4 m sphere as its
/// mesh, sensing the test grounds' layer and pushing `body` (none: it only senses).
inline PhysicalWheel& AddWheel(Scene& scene, const glm::vec3& position, bool isPlayer, Rigidbody* body = nullptr,
                               Transform* parent = nullptr) {
    GameObject& anchor = scene.CreateObject("Anchor", parent);
    anchor.GetTransform().SetPosition(position);
    GameObject& mesh = scene.CreateObject("WheelMesh", &anchor.GetTransform());
    MeshRenderer& renderer = *mesh.AddComponent<MeshRenderer>();
    renderer.shape = MeshShape::Sphere;
    renderer.size = glm::vec3(0.4f);
    PhysicalWheel& wheel = *anchor.AddComponent<PhysicalWheel>();
    wheel._groundMask = LayerMask::Of(kRigGroundLayer);
    wheel._wheelObject = &mesh;
    wheel._targetBody = body;
    wheel._isPlayer = isPlayer;
    return wheel;
}

/// A wheel `ahead` metres along the parent's forward. It only senses the ground (no target
/// body), so a test controls what carries the rider.
inline PhysicalWheel& AddSensingWheel(Scene& scene, Transform& parent, float ahead) {
    return AddWheel(scene, parent.TransformPoint({0, 0, ahead}), true, nullptr, &parent);
}

} // namespace vesk::test
