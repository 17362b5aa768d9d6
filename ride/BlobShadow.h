#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/math/LayerMask.h"

namespace vesk {

class MeshRenderer;

/// A cheap contact shadow: every frame one ray straight down from its object onto the ground
/// layers lays a dark, see-through disc on the hit, turned to the surface and to the object's
/// heading. The disc shrinks and fades as the object rises and is hidden when no ground is
/// within reach.
class BlobShadow : public SmartScript {
public:
    /// Longest reach a file may set, metres.
    static constexpr float kMaxReach = 1000.0f;

    /// The disc drawn, on an object of its own; its transform's scale and its material's alpha
    /// are the shadow's size and opacity on the ground. Required.
    Ref<MeshRenderer> _disc;
    /// Layers that count as ground.
    LayerMask _groundMask;
    /// Height over the ground (m) at which the shadow has faded out; no ground within it hides
    /// the disc. Above 0, at most kMaxReach.
    float _maxHeight = 12.0f;
    /// Size of the disc at _maxHeight as a share of its size on the ground, 0..1.
    float _farScale = 0.4f;
    /// Metres the disc floats over the surface along its normal, so that it never sinks into it.
    float _lift = 0.04f;

    /// Height of the object over the ground under it at the last frame, m; below 0 with none.
    float Height() const { return height_; }

    /// Reads the disc's ground size and opacity; reports a missing disc.
    void Start() override;
    /// Places, turns, sizes and fades the disc, or hides it.
    void LateUpdate() override;

private:
    void Show(bool shown);

    glm::vec3 groundScale_{1.0f};
    float groundAlpha_ = 1.0f;
    float height_ = -1.0f;
    bool ready_ = false;
};

} // namespace vesk
