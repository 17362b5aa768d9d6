#include "platform/ui/RoundedImage.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {

void RoundedImage::Populate(UiDrawContext& ctx) {
    UiQuad q;
    if (!BeginQuad(ctx, texture, q)) return;
    const glm::vec2 scale = PixelScale();
    const float limit = std::min(q.rect.width, q.rect.height) * 0.5f;
    const float unit = std::min(std::abs(scale.x), std::abs(scale.y));
    q.cornerRadii = glm::clamp(radii * unit, glm::vec4(0.0f), glm::vec4(limit));
    if (shadow.Visible()) {
        // The blurred edge is centred on the shape's edge: the quad is grown by half of it, so that
        // the shadow fades out past the shape instead of shrinking inside it.
        const float soft = std::clamp(shadow.softness, 0.0f, PanelShadow::kMaxSoftness) * unit;
        const glm::vec2 offset =
            glm::clamp(shadow.offset, glm::vec2(-PanelShadow::kMaxOffset), glm::vec2(PanelShadow::kMaxOffset)) * scale;
        UiQuad s = q;
        s.texture = kUiNoTexture;
        s.color = Color(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a * q.color.a);
        s.rect = UiRect(q.rect.x + offset.x - soft * 0.5f, q.rect.y + offset.y - soft * 0.5f, q.rect.width + soft, q.rect.height + soft);
        s.edgeSoftness = std::max(soft, 1.0f);
        ctx.list.Add(s);
    }
    ctx.list.Add(q);
}

} // namespace vesk
