#pragma once

#include "core/Event.h"
#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"
#include "utilities/HealthData.h"

namespace vesk {

/// Hit points of any object: damage, healing, death (at once, or a gray fade-out followed by
/// removal), hit and death effects and change events. The points are not clamped: damage may
/// drive them below 0 and healing may lift them above the maximum. While they stay at or below
/// 0 the object is dead and further damage is ignored.
class Health : public SmartScript {
public:
    /// Seconds the corpse takes to shrink to nothing once its gray time is over.
    static constexpr float kCorpseShrinkDuration = 0.3f;

    /// The maximum in plain mode, points; above 0.
    float _maxPoints = 0.0f;
    /// Takes the maximum from _healthData instead of _maxPoints.
    bool isHealthDataMode = false;
    /// Shared maximum for health-data mode; must be set in that mode.
    Ref<HealthData> _healthData;
    /// Copied at the object's place, with no parent, on a hit that does not kill; may be missing.
    Ref<GameObject> _hitEffect;
    /// Copied at the object's place, with no parent, when the object is removed; may be missing.
    Ref<GameObject> _deathEffect;
    /// Death fades the object's meshes to gray and shrinks it away instead of removing it at once.
    bool _isGrayFadeout = false;
    /// Current points (runtime); MaxPoints at creation.
    float _currentPoints = 0.0f;

    /// Raised on a lethal hit, before the removal starts.
    Event<> Died;
    /// Raised on a hit that leaves the object alive, after the hit effect.
    Event<> Damaged;
    /// Raised whenever the current points are set.
    Event<> PointsChanged;

    /// The attacker of the most recent damage; nullptr before any or once it is gone.
    GameObject* LastAttacker() const { return lastAttacker_.Get(); }
    /// Current points.
    float CurrentPoints() const { return _currentPoints; }
    /// Sets the current points and raises PointsChanged; nothing else (no death).
    void SetCurrentPoints(float points);
    /// The asset's maxPoints in health-data mode, else _maxPoints. Raises "Health data is not
    /// attached!" in health-data mode without an asset.
    float MaxPoints() const;

    /// Subtracts `damagePoints` (above 0, else raises "Damage points should be positive!") from a
    /// living object: PointsChanged, then either Died and the death, or the hit effect and Damaged.
    void ApplyDamage(GameObject* attacker, float damagePoints);
    /// Sets the points to the larger of points + `healPoints` and _maxPoints, then raises
    /// PointsChanged; `healPoints` above 0, else raises "Heal points should be positive!".
    void Heal(float healPoints);
    /// Stores `newMaxPoints` (above 0, else raises "Max points should be positive!") in _maxPoints;
    /// with `needRefill` the points become MaxPoints and PointsChanged is raised.
    void SetMaxPoints(float newMaxPoints, bool needRefill);
    /// Copies _deathEffect at the object's place and destroys the object at the frame's end. A
    /// removal already under way is not started twice.
    void ImmediateDeath();
    /// Fades every mesh of the object and its children to GameplaySettings.grayDeathColor over
    /// grayDeathDuration; grayCorpseLifetime real seconds later shrinks the object to nothing and
    /// then removes it as ImmediateDeath does.
    void GrayFadeoutDeath();
    /// Copies `prefab` at the object's position and rotation with no parent; nothing without one.
    void Spawn(const GameObject* prefab);

    /// Current points = MaxPoints, then PointsChanged.
    void Awake() override;

private:
    void ShrinkAway();

    Ref<GameObject> lastAttacker_;
    bool removing_ = false;
};

} // namespace vesk
