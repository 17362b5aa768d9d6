#include "animation/FadeAnimation.h"

#include <vector>

#include "animation/AvoidChildrenFade.h"
#include "platform/base/Error.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/GraphicTweens.h"
#include "platform/ui/Graphic.h"

namespace vesk {

Tween FadeAnimation::CreateTween() {
    const float alpha = CalculatedTo();
    const float seconds = CalculatedDuration();
    Tween result;
    // The sprite's fade is the result unless an interface graphic takes its place below.
    SpriteRenderer* sprite = Target().GetGameObject().GetComponent<SpriteRenderer>();
    if (sprite) result = GraphicTweens::Fade(*sprite, alpha, seconds);

    std::vector<Graphic*> graphics = Target().GetComponentsInChildren<Graphic>();
    // The marker only shields the graphics on its own object, and never the fade's own object.
    std::erase_if(graphics, [this](Graphic* g) {
        const GameObject& o = g->GetGameObject();
        return &o != &GetGameObject() && o.GetComponent<AvoidChildrenFade>() != nullptr;
    });
    if (graphics.empty()) {
        if (sprite) return result;
        throw Error("Can`t fade because there is no maskable or SpriteRenderer!");
    }
    for (size_t i = 0; i < graphics.size(); ++i) {
        Tween fade = GraphicTweens::Fade(*graphics[i], alpha, seconds);
        if (_isFrom) fade.From();
        if (i == 0) result = fade;
    }
    return result;
}

} // namespace vesk
