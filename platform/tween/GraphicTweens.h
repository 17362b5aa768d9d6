#pragma once

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class Graphic;
class RectTransform;
class SpriteRenderer;

/// Tween shortcuts for interface elements and sprites, kept apart so that the tween manager does not depend on
/// the interface. Each is tagged with the element (SetTarget) and ends when it is destroyed.
struct GraphicTweens {
    /// The graphic's colour, alpha included.
    static Tween Color(Graphic& graphic, const vesk::Color& end, float duration);
    /// The graphic's alpha alone.
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    /// The sprite's alpha alone.
    static Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
    /// The rectangle's anchored position, canvas units.
    static Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
    /// The rectangle's size delta, canvas units.
    static Tween SizeDelta(RectTransform& rect, const glm::vec2& end, float duration);
};

} // namespace vesk
