#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/UiRect.h"
#include "platform/scene/Component.h"

namespace vesk {

class GlyphAtlas;
class RectTransform;
class UiDrawList;
struct UiQuad;

/// What a graphic needs to emit its quads.
struct UiDrawContext {
    UiDrawList& list;
    GlyphAtlas& atlas;
    UiRect clip;       ///< screen pixels the quads are cut to
    float canvasScale; ///< pixels per canvas unit of the canvas being drawn
};

/// Base of everything an interface draws: a colour and whether it takes pointer events. Its
/// object always has a RectTransform (one is added when missing) whose rect it fills.
class Graphic : public Component {
public:
    /// Tint of the graphic (multiplies its texture); alpha 0 draws nothing but still takes events.
    Color color = Color::White();
    /// Whether the pointer can hit it (and reach the handlers on it and its parents).
    bool raycastTarget = true;
    /// Multiplies the colour's alpha as drawn, 0..1: set by code that fades a whole element (a far
    /// world label), so that the element's own colour, and what animates it, stay untouched.
    float fade = 1.0f;

    /// The object's rect; may be missing only before the graphic's first activation.
    RectTransform* Rect() const;
    /// Appends this graphic's quads to `ctx.list`.
    virtual void Populate(UiDrawContext& ctx) = 0;

    void Awake() override;

protected:
    /// The colour as drawn: `color` with its alpha multiplied by `fade`.
    Color DrawColor() const { return {color.r, color.g, color.b, color.a * fade}; }
    /// World scale of the rect in x and y: screen pixels per unit of the object's own space.
    glm::vec2 PixelScale() const;
    /// Starts `quad` over the whole rect with the colour, the clip and `texture` (empty: none);
    /// false when the graphic has no rect yet.
    bool BeginQuad(UiDrawContext& ctx, const std::string& texture, UiQuad& quad) const;
};

} // namespace vesk
