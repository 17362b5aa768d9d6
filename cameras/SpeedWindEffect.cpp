#include "cameras/SpeedWindEffect.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

void SpeedWindEffect::Awake() {
    _particleSystem = Get<ParticleSystem>();
    // The effect still removes itself at the finish; only its particles are missing.
    if (!_particleSystem) Log::Error("SpeedWindEffect on '" + Name() + "' has no ParticleSystem on the same object");
}

void SpeedWindEffect::OnGameFinish() { Destroy(GetGameObject()); }

} // namespace vesk
