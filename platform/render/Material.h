#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/math/Color.h"

namespace vesk {

/// How a mesh's surface looks: a colour, optionally times a texture, lit by the scene's light.
struct Material {
    /// Surface colour; an alpha below 1 draws the mesh blended, after the opaque ones.
    Color color = Color::White();
    /// PNG file below the asset folder ("textures/Checker.png"); empty for none.
    std::string texture;
    /// Texture repeats across the mesh's texture coordinates, per axis; above 0.
    glm::vec2 tiling{1.0f, 1.0f};
    /// Ignores the light and fog: the colour (times texture) is drawn as it is.
    bool unlit = false;
};

} // namespace vesk
