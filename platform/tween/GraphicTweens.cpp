/*
 * Builds tweens for colours, alphas and rectangles out of a getter, a setter, an end value and a
 * duration. Each shortcut finds the tween manager through the element's scene and passes it
 * lambdas that hold a plain pointer to the element. Tagged then links the tween to that element,
 * so that the tween ends before the pointer dangles.
 */
#include "platform/tween/GraphicTweens.h"

#include "platform/base/Error.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace vesk {
namespace {

Tween Tagged(Tween t, const Object& element) { return t.SetTarget(&element).SetLink(element); }

// The tween manager of the element's scene; a scene made without the engine's services has none.
TweenManager& TweensOf(const Component& element) {
    // A missing manager throws here, so the shortcuts can call To on the result without a check.
    TweenManager* tweens = element.GetGameObject().GetScene().Services().tweens;
    if (!tweens) throw Error("no engine is running");
    return *tweens;
}

} // namespace

Tween GraphicTweens::Color(Graphic& graphic, const vesk::Color& end, float duration) {
    Graphic* g = &graphic;
    return Tagged(TweensOf(graphic).To([g] { return g->color; }, [g](vesk::Color c) { g->color = c; }, end,
                                            duration),
                  graphic);
}

Tween GraphicTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    // Only `a` is read and written, so red, green and blue stay free for other code to change
    // while the fade runs.
    return Tagged(TweensOf(graphic).To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha,
                                            duration),
                  graphic);
}

Tween GraphicTweens::Fade(SpriteRenderer& sprite, float alpha, float duration) {
    SpriteRenderer* s = &sprite;
    return Tagged(TweensOf(sprite).To([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, duration), sprite);
}

Tween GraphicTweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    // The 2D position travels as a vec3 with z = 0, (30, 40) as (30, 40, 0), and the setter drops
    // z again.
    return Tagged(TweensOf(rect).To([r] { return glm::vec3(r->AnchoredPosition(), 0); },
                                            [r](glm::vec3 v) { r->SetAnchoredPosition(glm::vec2(v)); },
                                            glm::vec3(end, 0), duration),
                  rect);
}

Tween GraphicTweens::SizeDelta(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return Tagged(TweensOf(rect).To([r] { return glm::vec3(r->SizeDelta(), 0); },
                                            [r](glm::vec3 v) { r->SetSizeDelta(glm::vec2(v)); }, glm::vec3(end, 0),
                                            duration),
                  rect);
}

} // namespace vesk
