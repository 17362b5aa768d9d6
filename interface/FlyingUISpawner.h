#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "core/BunchFlyingUIData.h"
#include "core/SmartScript.h"
#include "platform/base/Object.h"
#include "platform/routine/Routine.h"

namespace vesk {

class Camera;
class FlyingUIIcon;
class FlyingUISpawnSettings;
class Pool;
class PunchAnimation;

/// Launches the coin icons that fly into the money counter: a bunch bursts out of one point and
/// then lands at the counter (crediting nothing itself), a single icon flies straight there and may
/// credit money on arrival. Points are in the screen-overlay canvas space (pixels). One per scene,
/// reached as CommonGameplayFacade::_flyingSpawner(scene).
class FlyingUISpawner : public SmartScript {
public:
    /// Runs once, when everything a spawn started has finished; may be empty.
    using Action = std::function<void()>;

    /// The pool of flying icons; each member carries a FlyingUIPoolMember. Must be set.
    Ref<Pool> _flyingUIPool;
    /// Settings of a single-icon spawn that names none; may be missing (then the values of a new asset).
    Ref<FlyingUISpawnSettings> _defaultSpawnSettings;

    /// Fires one bunch of CoreSettings::defaultBunchData.count icons from `screenPoint`; `onComplete`
    /// runs once the bunch's longest possible time (scaled) has passed, even if the spawner or its
    /// scene is gone by then (so a reward credited there is never lost): guard captures with Refs.
    void SpawnBunch(const glm::vec3& screenPoint, Action onComplete = nullptr);
    /// As SpawnBunch with `count` icons, each travelling outward a distance drawn from `amplitude`
    /// (pixels; (0, 0) falls back to defaultBunchData.sizeUpAmplitude).
    void SpawnBunchSmart(const glm::vec3& screenPoint, int count, const glm::vec2& amplitude, Action onComplete = nullptr);
    /// The task of bunch icon `i`: burst out at angle `angleSwift * i` (radians), then fly to the
    /// counter; it ends once the icon has landed and gone back to the pool. SpawnBunchSmart runs it
    /// on this component, so that it stops with the spawner.
    Routine MakeAnimatedBunchFly(glm::vec3 screenPoint, float angleSwift, int i, BunchFlyingUIData data,
                                 glm::vec2 amplitude);
    /// `count` single icons from `from`, then `count` money credited after
    /// FlyingUISettings::updateMoneyDbDelay seconds of real time. `from` is a canvas point when
    /// `isPositionUI`, else a world point projected through the scene camera. `settings` may be null.
    void Spawn(const glm::vec3& from, int count, bool isPositionUI, const FlyingUISpawnSettings* settings = nullptr);
    /// One single icon from `from` (as above).
    void Spawn(const glm::vec3& from, bool isPositionUI, const FlyingUISpawnSettings* settings = nullptr);

    void Awake() override;

private:
    // Where a flight ends: the counter icon's x and y with the flying icon's own z; without an icon
    // (reported once) the flying icon stays where it is.
    glm::vec3 Destination(const Transform& flying);

    Ref<Camera> _camera;
    Ref<FlyingUIIcon> _coinIcon;
    Ref<PunchAnimation> _coinIconPunch;
    bool missingReported_ = false;
};

} // namespace vesk
