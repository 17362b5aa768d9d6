#include "utilities/Health.h"

#include <algorithm>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "utilities/GameplaySugar.h"

namespace vesk {

namespace {

const GameplaySettings& Settings(const Scene& scene) {
    const GameplaySettings* settings = CommonGameplayFacade::_gameData(scene);
    return settings ? *settings : GameplaySettings::InstanceOrDefaults(scene);
}

} // namespace

void Health::Awake() {
    _currentPoints = MaxPoints();
    if (!(_currentPoints > 0))
        Log::Error("Health on '" + Name() + "': the maximum is " + std::to_string(_currentPoints) +
                   "; it must be above 0, so the object starts dead");
    PointsChanged.Raise();
}

void Health::SetCurrentPoints(float points) {
    _currentPoints = points;
    PointsChanged.Raise();
}

float Health::MaxPoints() const {
    if (!isHealthDataMode) return _maxPoints;
    const HealthData* data = _healthData.Get();
    if (!data) throw Error("Health data is not attached!");
    return static_cast<float>(data->maxPoints);
}

void Health::ApplyDamage(GameObject* attacker, float damagePoints) {
    if (!(damagePoints > 0)) throw Error("Damage points should be positive!");
    if (_currentPoints <= 0) return;
    // Listeners may destroy the object at once; nothing runs on after that.
    const Ref<Health> self(this);
    _currentPoints -= damagePoints;
    PointsChanged.Raise();
    if (!self) return;
    lastAttacker_ = attacker;
    if (_currentPoints <= 0) {
        Died.Raise();
        if (!self) return;
        if (_isGrayFadeout) GrayFadeoutDeath();
        else ImmediateDeath();
        return;
    }
    Spawn(_hitEffect.Get());
    if (self) Damaged.Raise();
}

void Health::Heal(float healPoints) {
    if (!(healPoints > 0)) throw Error("Heal points should be positive!");
    // Any heal restores at least the plain maximum (also in health-data mode).
    _currentPoints = std::max(_currentPoints + healPoints, _maxPoints);
    PointsChanged.Raise();
}

void Health::SetMaxPoints(float newMaxPoints, bool needRefill) {
    if (!(newMaxPoints > 0)) throw Error("Max points should be positive!");
    _maxPoints = newMaxPoints;
    if (needRefill) SetCurrentPoints(MaxPoints());
}

void Health::ImmediateDeath() {
    // A heal and a second lethal hit before the object has gone must not copy a second effect.
    if (removing_) return;
    removing_ = true;
    Spawn(_deathEffect.Get());
    Destroy(GetGameObject());
}

void Health::GrayFadeoutDeath() {
    const GameplaySettings& settings = Settings(GetGameObject().GetScene());
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    for (MeshRenderer* mesh : GetComponentsInChildren<MeshRenderer>()) {
        const Ref<MeshRenderer> ref(mesh);
        tweens.To([ref] { return ref ? ref->material.color : Color{}; },
                  [ref](const Color& c) {
                      if (ref) ref->material.color = c;
                  },
                  settings.grayDeathColor, settings.grayDeathDuration)
            .SetLink(*mesh);
    }
    // The corpse lies for real seconds, so slow motion does not keep it longer.
    const Ref<Health> self(this);
    GameplaySugar::AfterCall(GetGameObject().GetScene().Services(), settings.grayCorpseLifetime, [self] {
        if (Health* health = self.Get()) health->ShrinkAway();
    });
}

void Health::ShrinkAway() {
    const Ref<Health> self(this);
    // The scale tween ends with the object, so a corpse destroyed meanwhile is not removed twice.
    GetGameObject().GetScene().Services().GetTweens().Scale(GetTransform(), 0.0f, kCorpseShrinkDuration).OnComplete([self] {
        if (Health* health = self.Get()) health->ImmediateDeath();
    });
}

void Health::Spawn(const GameObject* prefab) {
    if (!prefab) return;
    const Transform& t = GetTransform();
    GetGameObject().GetScene().Instantiate(*prefab, t.Position(), t.Rotation(), nullptr);
}

} // namespace vesk
