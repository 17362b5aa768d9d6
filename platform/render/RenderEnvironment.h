#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Scene-wide look: ambient light, linear distance fog and the sky gradient drawn behind
/// everything. Without one, scenes get the defaults below with no fog and the camera's
/// background colour in place of the sky. Only the first one switched on counts.
class RenderEnvironment : public Component {
public:
    /// The ambient light of scenes without an environment.
    static constexpr Color kDefaultAmbient{0.38f, 0.42f, 0.50f, 1.0f};
    /// Light reaching every surface regardless of the directional light.
    Color ambientColor = kDefaultAmbient;
    bool fog = false;
    Color fogColor{0.72f, 0.80f, 0.90f, 1.0f};
    /// Metres from the camera where fog begins, 0 or more.
    float fogStart = 30.0f;
    /// Metres from the camera where fog hides everything, above fogStart.
    float fogEnd = 200.0f;
    /// Draws the sky gradient; off: the camera's background colour.
    bool sky = true;
    /// Sky straight up.
    Color skyTop{0.22f, 0.45f, 0.85f, 1.0f};
    /// Sky at the horizon.
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    /// Below the horizon (seen past the edge of the ground).
    Color skyBottom{0.45f, 0.48f, 0.52f, 1.0f};

    /// The environment of `scene`, or nullptr when none is on.
    static RenderEnvironment* Main(const Scene& scene);

    ~RenderEnvironment() override;
    /// Reports fog distances out of range once and brings them in range.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vesk
