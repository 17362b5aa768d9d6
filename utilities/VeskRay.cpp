/*
 * Turns a transform's position and a direction into physics raycasts in the scene of its game
 * object. The single-ray calls do the casting; the forward variants pass in the transform's own
 * forward vector, and the fan calls loop over ray indices, casting along FanDirection. Directions
 * and averaged angles both come from FanAngle, so an average refers to the rays really cast.
 * Nothing is kept between calls.
 */
#include "utilities/VeskRay.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

// Dividing as floats keeps fractional steps: ray 1 of 7 lies at about 51.43 degrees, ray 3 of 4 at
// 270. raysCount must not be 0; the fan loops skip their bodies then.
float FanAngle(int index, int raysCount) { return 360.0f / static_cast<float>(raysCount) * static_cast<float>(index); }

} // namespace

std::optional<RaycastHit> VeskRay::GetHit(const Transform& transform, const glm::vec3& direction, float length,
                                          LayerMask layerMask) {
    RaycastHit hit;
    if (Physics::Raycast(transform.GetGameObject().GetScene(), transform.Position(), direction, length, layerMask, hit)) return hit;
    return std::nullopt;
}

bool VeskRay::IsHit(const Transform& transform, const glm::vec3& direction, float length, LayerMask layerMask) {
    return Physics::Raycast(transform.GetGameObject().GetScene(), transform.Position(), direction, length, layerMask);
}

std::optional<RaycastHit> VeskRay::GetForwardHit(const Transform& transform, float length, LayerMask layerMask) {
    return GetHit(transform, transform.Forward(), length, layerMask);
}

bool VeskRay::IsForwardHit(const Transform& transform, float length, LayerMask layerMask) {
    return IsHit(transform, transform.Forward(), length, layerMask);
}

glm::vec3 VeskRay::FanDirection(const glm::vec3& normal, int index, int raysCount) {
    // The turn keeps the length and the y part of `normal`, so a vertical `normal` gives the same
    // direction for every index.
    return glm::angleAxis(glm::radians(FanAngle(index, raysCount)), glm::vec3(0.0f, 1.0f, 0.0f)) * normal;
}

std::vector<RaycastHit> VeskRay::GetHitAngular(const Transform& transform, const glm::vec3& normal, float length,
                                               LayerMask layerMask, int raysCount) {
    std::vector<RaycastHit> hits;
    for (int i = 0; i < raysCount; ++i)
        if (auto hit = GetHit(transform, FanDirection(normal, i, raysCount), length, layerMask)) hits.push_back(*hit);
    return hits;
}

bool VeskRay::IsHitAngular(const Transform& transform, const glm::vec3& normal, float length, LayerMask layerMask,
                           int raysCount) {
    // Stops at the first hit, leaving later rays uncast.
    for (int i = 0; i < raysCount; ++i)
        if (IsHit(transform, FanDirection(normal, i, raysCount), length, layerMask)) return true;
    return false;
}

std::optional<float> VeskRay::GetAverageHitAngle(const Transform& transform, const glm::vec3& normal, float length,
                                                 LayerMask layerMask, int raysCount) {
    float sum = 0;
    int hits = 0;
    for (int i = 0; i < raysCount; ++i)
        if (IsHit(transform, FanDirection(normal, i, raysCount), length, layerMask)) {
            sum += FanAngle(i, raysCount);
            ++hits;
        }
    // Without this, no hits would mean 0 / 0, a NaN.
    if (hits == 0) return std::nullopt;
    return sum / static_cast<float>(hits);
}

} // namespace vesk
