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
    q.cornerRadii = glm::clamp(radii * std::min(std::abs(scale.x), std::abs(scale.y)), glm::vec4(0.0f), glm::vec4(limit));
    ctx.list.Add(q);
}

} // namespace vesk
