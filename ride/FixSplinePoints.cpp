/*
 * Flattens a spline in world space by reading its points, zeroing z and writing them back.
 */
#include "ride/FixSplinePoints.h"

#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplinePath.h"

namespace vesk {

void FixSplinePoints::ZTo0() {
    SplinePath* path = GetGameObject().GetComponent<SplinePath>();
    if (!path) {
        Log::Error("FixSplinePoints on '" + GetGameObject().Name() + "': no SplinePath on the object");
        return;
    }
    // On a moved or rotated object, local z = 0 can be another plane.
    std::vector<glm::vec3> points = path->GetPoints(SplineSpace::World);
    for (glm::vec3& p : points) p.z = 0.0f;
    path->SetPoints(points, SplineSpace::World);
}

} // namespace vesk
