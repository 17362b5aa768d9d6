#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace vesk {

/// A flat picture in the world: a quad of `size` in its object's x-y plane, centred on it and
/// seen from both sides, showing a texture (or plain colour) times `color`, unlit. All sprites of
/// one texture are drawn in one instanced call; an alpha below 1 draws it blended.
class SpriteRenderer : public Component {
public:
    /// PNG file below the asset folder ("textures/Star.png"); empty for plain colour.
    std::string sprite;
    /// Tint (multiplies the texture); its alpha below 1 blends the sprite over what lies behind.
    Color color = Color::White();
    /// Width and height in metres before the object's scale, each above 0.
    glm::vec2 size{1.0f, 1.0f};

    /// Object space to world: the transform times the quad's size.
    glm::mat4 ModelMatrix() const;

    ~SpriteRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace vesk
