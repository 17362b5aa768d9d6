#include "gameplay/FadeoutLifetimer.h"

#include <algorithm>

#include "platform/tween/GraphicTweens.h"
#include "platform/ui/Graphic.h"

namespace vesk {

void FadeoutLifetimer::Start() {
    Graphic* graphic = Get<Graphic>(false);
    // An object kept for good would otherwise vanish while it stays.
    if (CalculatedLifetime() <= 0) return;
    StartCoroutine(FadeLater(Ref<Graphic>(graphic)));
}

Routine FadeoutLifetimer::FadeLater(Ref<Graphic> graphic) {
    co_await WaitSeconds{startFadeoutTime};
    if (Graphic* g = graphic.Get()) GraphicTweens::Fade(*g, 0.0f, std::max(0.0f, CalculatedLifetime() - startFadeoutTime));
}

} // namespace vesk
