#include "platform/tween/GraphicTweens.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace vesk {
namespace {

Tween Tagged(Tween t, const Object& element) { return t.SetTarget(&element).SetLink(element); }

} // namespace

Tween GraphicTweens::Color(Graphic& graphic, const vesk::Color& end, float duration) {
    Graphic* g = &graphic;
    return Tagged(Engine::Get().Tweens().To([g] { return g->color; }, [g](vesk::Color c) { g->color = c; }, end,
                                            duration),
                  graphic);
}

Tween GraphicTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tagged(Engine::Get().Tweens().To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha,
                                            duration),
                  graphic);
}

Tween GraphicTweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return Tagged(Engine::Get().Tweens().To([r] { return glm::vec3(r->AnchoredPosition(), 0); },
                                            [r](glm::vec3 v) { r->SetAnchoredPosition(glm::vec2(v)); },
                                            glm::vec3(end, 0), duration),
                  rect);
}

Tween GraphicTweens::SizeDelta(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return Tagged(Engine::Get().Tweens().To([r] { return glm::vec3(r->SizeDelta(), 0); },
                                            [r](glm::vec3 v) { r->SetSizeDelta(glm::vec2(v)); }, glm::vec3(end, 0),
                                            duration),
                  rect);
}

} // namespace vesk
