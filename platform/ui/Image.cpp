/*
 * Turns an image's rect into one quad, or nine when it is sliced with a texture and borders. Start
 * brings out-of-range settings into range; Populate begins a quad through Graphic, adjusts its
 * rect and texture coordinates to the image type and appends the result to the draw list.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace vesk {
namespace {
// Shrinks two opposite borders together when they do not fit into `length`.
void FitBorders(float& a, float& b, float length) {
    // Borders 30 and 10 in a length of 20 are scaled by 0.5 to 15 and 5, keeping their ratio. The
    // second test prevents a division by zero.
    if (a + b > length && a + b > 0) {
        const float k = length / (a + b);
        a *= k;
        b *= k;
    }
}
} // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Start() {
    if (fillAmount < 0 || fillAmount > 1) {
        Log::Warning("Image on '" + Name() + "': fillAmount must be within 0..1; clamped");
        SetFillAmount(fillAmount);
    }
    if (glm::any(glm::lessThan(border, glm::vec4(0.0f))) || glm::any(glm::lessThan(borderUv, glm::vec4(0.0f)))) {
        Log::Warning("Image on '" + Name() + "': border and borderUv must not be negative; set to 0 where they were");
        border = glm::max(border, glm::vec4(0.0f));
        borderUv = glm::max(borderUv, glm::vec4(0.0f));
    }
}

void Image::Populate(UiDrawContext& ctx) {
    UiQuad q;
    if (!BeginQuad(ctx, texture, q)) return;

    if (imageType == ImageType::Filled) {
        // fillAmount is public and may change after Start, so it is clamped again here.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        // With width 200 and amount 0.25, cut is 150: Left keeps the first 50 pixels and u 0 to
        // 0.25, Right moves x by 150 and keeps u 0.75 to 1.
        const float cut = q.rect.width * (1.0f - amount);
        q.rect.width -= cut;
        if (fillOrigin == FillOrigin::Left) q.uv1.x = amount;
        else {
            q.rect.x += cut;
            q.uv0.x = 1.0f - amount;
        }
        ctx.list.Add(q);
        return;
    }
    if (imageType == ImageType::Simple || q.texture == kUiNoTexture || border == glm::vec4(0.0f)) {
        ctx.list.Add(q);
        return;
    }

    // Sliced: three columns and three rows of pieces.
    const glm::vec2 scale = PixelScale();
    const UiRect r = q.rect;
    float left = border.x * scale.x, bottom = border.y * scale.y, right = border.z * scale.x, top = border.w * scale.y;
    FitBorders(left, right, r.width);
    FitBorders(bottom, top, r.height);
    // Entries n and n + 1 bound piece n, in pixels here and in texture fractions below, so both
    // must keep the same order.
    const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
    const float us[4] = {0.0f, borderUv.x, 1.0f - borderUv.z, 1.0f};
    const float vs[4] = {0.0f, borderUv.y, 1.0f - borderUv.w, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            q.rect = UiRect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            q.uv0 = {us[col], vs[row]};
            q.uv1 = {us[col + 1], vs[row + 1]};
            ctx.list.Add(q);
        }
}

} // namespace vesk
