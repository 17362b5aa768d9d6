#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace vesk {

/// The scene's directional light, shining along its object's forward (+z) axis. Only the first
/// one switched on lights the scene.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Multiplies the colour; 0 or more.
    float intensity = 1.0f;

    /// The light of `scene`, or nullptr when none is on.
    static Light* Main(const Scene& scene);

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vesk
