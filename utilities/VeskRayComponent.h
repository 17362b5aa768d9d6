#pragma once

#include <optional>

#include "core/SmartScriptAlloc.h"
#include "platform/math/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace vesk {

/// Keeps the result of a forward ray from its object up to date, every fixed step or, to save
/// casts, only in steps of frames that are multiples of `_checkFramesDelay`. Registered for scene
/// files under the type name "VeskRay" (the C++ name leaves VeskRay to the static queries).
class VeskRayComponent : public SmartScriptAlloc {
public:
    /// Layers the ray hits.
    LayerMask _layer;
    /// Length of the ray, metres.
    float _distance = 0.0f;
    /// Below 0: cast every fixed step; otherwise cast only when the frame count modulo this value
    /// (floating-point remainder) is exactly 0, which for 0 is never.
    float _checkFramesDelay = -1.0f;
    /// Whether the last cast hit (read-only for others).
    bool _is = false;
    /// The last cast's hit; none after a miss or before the first cast.
    std::optional<RaycastHit> _hit;

    const std::optional<RaycastHit>& Hit() const { return _hit; }
    bool IsHit() const { return _is; }

    void FixedUpdate() override;
};

} // namespace vesk
