#include "cameras/AdjustSeeDistanceOnFps.h"

#include "cameras/RequiredComponent.h"
#include "core/CommonGameplayFacade.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void AdjustSeeDistanceOnFps::Awake() {
    _ezyCamera = RequireComponent<EzyCamera>(*this, "EzyCamera");
    if (_ezyCamera) _fpsCounter = RequireComponent<FpsCounter>(*this, "FpsCounter");
}

void AdjustSeeDistanceOnFps::Start() { StartCoroutine(Decide()); }

Routine AdjustSeeDistanceOnFps::Decide() {
    if (_testOptimise) Optimise();
    if (_isWeakDevice.Value()) {
        Optimise();
        co_return;
    }
    co_await WaitSeconds{kMeasureDelay};
    if (!_fpsCounter) co_return;
    const float fps = _fpsCounter->FPS();
    // The meter reads 0 until its first measurement; that is no evidence of a slow device, and
    // the decision is stored for good.
    if (fps <= 0.0f) {
        Log::Warning("AdjustSeeDistanceOnFps on '" + Name() +
                     "': the FpsCounter has not measured yet; the device setting is left as it is");
        co_return;
    }
    if (fps < _fpsToOptimize) {
        _isWeakDevice.SetValue(true);
        Optimise();
    }
}

void AdjustSeeDistanceOnFps::Optimise() {
    if (_ezyCamera) _ezyCamera->SetDrawDistance(kWeakDrawDistance);
    const std::vector<Ref<Transform>>& rivals = CommonGameplayFacade::_enemies(GetGameObject().GetScene());
    try {
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            const Ref<Transform>& pick = EnumerableSugar::GetRandomElement(rivals);
            if (!pick) return;
            pick->GetGameObject().SetActive(false);
        }
    } catch (const Error&) {
        // GetRandomElement refuses a list whose first rival is gone: that ends the picks like any
        // other missing pick.
    }
}

} // namespace vesk
