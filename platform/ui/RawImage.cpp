/*
 * Adds one quad covering the element's screen rect to the draw list, textured from a render
 * texture if one is set, otherwise from the image path.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/RenderTexture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {

void RawImage::Populate(UiDrawContext& ctx) {
    const RectTransform* rt = Rect();
    if (!rt) return;
    UiQuad q;
    q.rect = rt->ScreenRect();
    q.uv0 = {uvRect.x, uvRect.y};
    // A uvRect of (0.5, 0, 0.5, 1) ends at (1, 1), showing the right half.
    q.uv1 = {uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    q.color = DrawColor();
    q.clip = ctx.clip;
    if (RenderTexture* target = renderTexture.Get()) q.texture = ctx.list.RenderTextureId(*target);
    else q.texture = texture.empty() ? kUiNoTexture : ctx.list.ImageId(texture);
    ctx.list.Add(q);
}

} // namespace vesk
