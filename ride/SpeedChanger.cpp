#include "ride/SpeedChanger.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "gameplay/Destructable.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "ride/Player.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

// Squared length below which a range counts as the zero vector.
constexpr float kZeroRangeSquared = 1e-10f;

// The gameplay settings asset, or the values of a new one when its file is missing.
const GameplaySettings& Settings(const Scene& scene) {
    static const GameplaySettings defaults;
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(scene);
    return settings ? *settings : defaults;
}

// The value with a plus sign when above 0 ("+5", "0", "-5").
std::string LabelOf(int value) {
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), value > 0 ? "+%d" : "%d", value);
    return digits.data();
}

} // namespace

void SpeedChanger::Start() {
    std::string missing;
    if (!_txtValue) missing += " _txtValue";
    if (!_destructable) missing += " _destructable";
    // The gate still works without its label or model; the level just looks wrong.
    if (!missing.empty()) Log::Error("SpeedChanger on '" + GetGameObject().Name() + "': missing" + missing);

    if (glm::dot(_nitroRange, _nitroRange) >= kZeroRangeSquared) _nitroChange = VeskMath::RandomInt(_nitroRange);
    if (Text* label = _txtValue.Get())
        label->text = LabelOf(_nitroChange) + Settings(GetGameObject().GetScene()).gatesStringAfter;
}

void SpeedChanger::OnCollisionEnter(const Collision& collision) { TryUse(collision.gameObject.Get()); }

void SpeedChanger::OnTriggerEnter(Collider& other) { TryUse(&other.GetGameObject()); }

void SpeedChanger::TryUse(GameObject* other) {
    if (!other) return;
    if (Player* player = other->GetComponent<Player>()) Do(*player);
}

void SpeedChanger::Do(Player& player) {
    // A trigger and a collision (or two colliders of the player) may arrive in the same step,
    // before the destruction takes effect: the gate acts once.
    if (used_) return;
    used_ = true;
    const GameplaySettings& settings = Settings(GetGameObject().GetScene());
    const float factor = _nitroChange < 0 ? settings.gatesAntiSpeedFactor : settings.gatesGoodSpeedFactor;
    player.AddForceImpulse({factor * static_cast<float>(_nitroChange), 0.0f, 0.0f});
    player.setNitroCapacity(player.nitroCapacity() + static_cast<float>(_nitroChange) * kCapacityPerUnit);
    VeskHaptic::HapticMedium(GetGameObject().GetScene());
    player.OnSpeedGate.Raise(_nitroChange);
    if (Destructable* model = _destructable.Get()) {
        model->GetTransform().SetParent(nullptr);
        model->Destruct();
    }
    Destroy(GetGameObject());
}

} // namespace vesk
