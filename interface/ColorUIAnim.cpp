/*
 * Records each graphic's colour in Awake, then tweens towards a target colour in Positive and back
 * to the record in Negative. The two lists are matched by index, so they must keep the same order.
 */
#include "interface/ColorUIAnim.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

void ColorUIAnim::Awake() {
    UIAnim::Awake();
    if (targetGraphics.empty())
        for (Graphic* g : GetComponentsInChildren<Graphic>(true)) targetGraphics.emplace_back(g);
    originalColors.clear();
    // A missing graphic still gets an entry, which keeps later indices aligned.
    for (const Ref<Graphic>& g : targetGraphics) originalColors.push_back(g ? g->color : Color());
}

void ColorUIAnim::TweenTo(Graphic& graphic, const Color& end) const {
    // The tween's lambdas hold this raw pointer, so SetLink ties the tween to the graphic.
    Graphic* g = &graphic;
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    if (isAlphaOnly) {
        tweens.To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end.a, duration).SetTarget(g).SetLink(graphic);
    } else {
        tweens.To([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration).SetTarget(g).SetLink(graphic);
    }
}

void ColorUIAnim::Positive() {
    for (size_t i = 0; i < targetGraphics.size() && i < originalColors.size(); ++i) {
        Graphic* g = targetGraphics[i].Get();
        if (!g) continue;
        const Color& o = originalColors[i];
        // The offset applies to the recorded colour, so repeated calls do not add up: alpha 0.2
        // with to.a 0.7 gives 0.9 each time.
        TweenTo(*g, isRelative ? Color(o.r + to.r, o.g + to.g, o.b + to.b, o.a + to.a) : to);
    }
}

void ColorUIAnim::Negative() {
    for (size_t i = 0; i < targetGraphics.size() && i < originalColors.size(); ++i)
        if (Graphic* g = targetGraphics[i].Get()) TweenTo(*g, originalColors[i]);
}

} // namespace vesk
