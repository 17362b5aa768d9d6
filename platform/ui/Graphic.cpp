/*
 * Gives graphics their shared groundwork: Awake makes sure the object has a RectTransform, and
 * BeginQuad later fills a quad with its screen rect, colour, clip and texture id. BeginQuad does
 * not append the quad; that is left to the caller.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

bool Graphic::BeginQuad(UiDrawContext& ctx, const std::string& texture, UiQuad& quad) const {
    const RectTransform* rt = Rect();
    if (!rt) return false;
    quad.rect = rt->ScreenRect();
    quad.color = DrawColor();
    quad.clip = ctx.clip;
    quad.texture = texture.empty() ? kUiNoTexture : ctx.list.ImageId(texture);
    return true;
}

glm::vec2 Graphic::PixelScale() const {
    const glm::vec3 s = GetTransform().LossyScale();
    return {s.x, s.y};
}

} // namespace vesk
