#include "ride/FinishReward.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "gameplay/Destructable.h"
#include "interface/FlyingUISpawner.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Player.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

const GameplaySettings& Settings(const Scene& scene) {
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(scene);
    return settings ? *settings : GameplaySettings::InstanceOrDefaults(scene);
}

bool IsPlayer(const Collider& other) { return other.GetGameObject().GetComponent<Player>() != nullptr; }

// The spawner's icons are canvas elements, placed in screen pixels: the bonus's world position is
// projected through the main camera, so that the coins burst out of the bonus on the screen. (Taken
// as it is, a world position such as x 2045 lands off the screen.) Without a main camera the
// burst starts from the screen's centre.
void BurstCoins(const Component& bonus) {
    Scene& scene = bonus.GetGameObject().GetScene();
    FlyingUISpawner* spawner = CommonGameplayFacade::_flyingSpawner(scene);
    if (!spawner) {
        Log::Error(bonus.TypeLabel() + " on \"" + bonus.Name() + "\": the scene has no FlyingUISpawner; no coins fly");
        return;
    }
    const ScreenSize screen = scene.Services().screen;
    const glm::vec3 centre(0.5f * static_cast<float>(screen.width), 0.5f * static_cast<float>(screen.height), 0.0f);
    const Camera* camera = CommonGameplayFacade::_mainCamera(scene);
    const glm::vec3 from = camera ? camera->WorldToScreenPoint(bonus.GetTransform().Position()) : centre;
    // A bonus behind the camera has no screen point of its own.
    spawner->SpawnBunch(from.z > 0.0f ? glm::vec3(from.x, from.y, 0.0f) : centre);
}

// Plays a burst that sits in the bonus's own tree, moved to the scene root first so that it goes
// on when the bonus breaks or switches off.
void PlayDetached(ParticleSystem* fx) {
    if (!fx) return;
    fx->GetTransform().SetParent(nullptr);
    fx->GetGameObject().SetActive(true);
    fx->Play();
}

} // namespace

void FinishReward::Start() {
    // The integer draw is 0 or 1, so for factors in (0, 1) a glass holds the bonus exactly when it draws 1.
    const int r = VeskMath::Random(0, 1);
    isSuccess = 1.0f - Settings(GetGameObject().GetScene()).glassSuccessFactor < static_cast<float>(r);
}

void FinishReward::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other) && isSuccess) StartCoroutine(RewardRoutine());
}

Routine FinishReward::RewardRoutine() {
    if (!Enabled()) co_return;
    // Switched off, the glass rewards once; its routine still runs.
    SetEnabled(false);
    co_await WaitSeconds{VeskMath::RandomFloat(Settings(GetGameObject().GetScene()).glassWaitTime)};
    Get<Destructable>(false)->Destruct();
    PlayDetached(_burstFX.Get());
    BurstCoins(*this);
}

void EasyFinishReward::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    PlayDetached(_burstFX.Get());
    BurstCoins(*this);
    GetGameObject().SetActive(false);
}

} // namespace vesk
