/*
 * Launches pooled icons towards the money counter along two routes. A bunch starts one coroutine
 * per icon, which bursts outward, flies to the counter, punches it and gives its icon back to the
 * pool; a separate scene task reports the end of the whole bunch. A single icon gets its start
 * point, scale and two tweens at once, and its pool member takes over from there. Both routes rely
 * on Awake having looked up the counter icon, and both aim through Destination.
 */
#include "interface/FlyingUISpawner.h"

#include <cmath>
#include <string>
#include <utility>

#include <glm/gtx/norm.hpp>

#include "animation/PunchAnimation.h"
#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/SceneCache.h"
#include "gameplay/Pool.h"
#include "interface/FlyingUIIcon.h"
#include "interface/FlyingUIPoolMember.h"
#include "interface/FlyingUISpawnSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"
#include "progression/GameProgressionDatabase.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// Waits out a whole bunch on its own, so that the caller hears back (and credits its reward) even
// if the spawner goes away meanwhile.
Routine RunAfter(float seconds, FlyingUISpawner::Action action) {
    // Both parameters are taken by value and live in the coroutine frame, so the caller's copies
    // may be gone when the wait ends.
    co_await WaitSeconds{seconds};
    if (action) action();
}

// Without a progression database in the scene the amount is dropped silently.
void AddMoney(Scene& scene, int amount) {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) db->Money.SetValue(db->Money.Value() + amount);
}

std::string Point(const glm::vec3& p) {
    // Appended piece by piece: "(" + text makes g++ 12 warn falsely (-Wrestrict).
    std::string text(1, '(');
    text.append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(", ").append(std::to_string(p.z)).append(")");
    return text;
}

} // namespace

// The camera and the counter icon are looked up once here and kept as Refs, so later code tests
// them before use. Without a pool both spawn routes start no icon, but bunch callbacks and delayed
// money still run.
void FlyingUISpawner::Awake() {
    _camera = Ref<Camera>(CommonGameplayFacade::_mainCamera(GetGameObject().GetScene()));
    if (!_camera) _camera = Ref<Camera>(Find<Camera>());
    _coinIcon = Ref<FlyingUIIcon>(Find<FlyingUIIcon>());
    if (_coinIcon) _coinIconPunch = Ref<PunchAnimation>(_coinIcon->Get<PunchAnimation>());
    if (!_flyingUIPool) Log::Error("FlyingUISpawner on '" + Name() + "': no _flyingUIPool set; no icon will fly");
}

// Draws the icon count from the default data and passes a zero amplitude, which makes each flight
// fall back to sizeUpAmplitude.
void FlyingUISpawner::SpawnBunch(const glm::vec3& screenPoint, Action onComplete) {
    const BunchFlyingUIData& data = CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).defaultBunchData;
    SpawnBunchSmart(screenPoint, VeskMath::RandomInt(data.count), glm::vec2(0.0f), std::move(onComplete));
}

// A count below 1 starts no icon, yet the haptic still plays and onComplete still runs after the
// full wait. That wait is the longest possible flight, because each icon draws its own times and
// the callback must not come before the last landing.
void FlyingUISpawner::SpawnBunchSmart(const glm::vec3& screenPoint, int count, const glm::vec2& amplitude,
                                      Action onComplete) {
    const BunchFlyingUIData& data = CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).defaultBunchData;
    VeskHaptic::Haptic(GetGameObject().GetScene(), data.hapticDuration, data.hapticAmplitude);
    if (count >= 1) {
        // Whole-number division, and the step is taken as radians: the icons scatter around the
        // circle instead of fanning over a half circle.
        const float angleSwift = static_cast<float>(180 / count);
        for (int i = 0; i < count; ++i)
            StartCoroutine(MakeAnimatedBunchFly(screenPoint, angleSwift, i, data, amplitude));
    }
    // Run on the scene's task runner and not with StartCoroutine, which would end the wait
    // together with this component.
    RunTask(GetGameObject().GetScene(), RunAfter(data.LongestFlight(), std::move(onComplete)));
}

// Gives the flying icon's own position when there is no counter icon, so the move tween has no
// distance to cover; missingReported_ keeps a bunch from logging once per icon.
glm::vec3 FlyingUISpawner::Destination(const Transform& flying) {
    const glm::vec3 here = flying.Position();
    const FlyingUIIcon* icon = _coinIcon.Get();
    if (!icon) {
        if (!missingReported_) Log::Error("FlyingUISpawner on '" + Name() + "': the scene has no FlyingUIIcon to fly to");
        missingReported_ = true;
        return here;
    }
    const glm::vec3 target = icon->GetTransform().Position();
    return {target.x, target.y, here.z};
}

// The arguments are copies because the coroutine outlives the call that started it. The steps are
// burst, wait, flight, wait, landing; after each wait the icon may belong to another flight, so it
// is touched only once stillOurs confirms it.
Routine FlyingUISpawner::MakeAnimatedBunchFly(glm::vec3 screenPoint, float angleSwift, int i, BunchFlyingUIData data,
                                              glm::vec2 amplitude) {
    Pool* pool = _flyingUIPool.Get();
    GameObject* go = pool ? pool->Spawn(screenPoint) : nullptr;
    if (!go) co_return;
    Ref<PoolMember> member(go->GetComponent<PoolMember>());
    // Remembered before the first wait: a later hand-out of the same object shows up as a
    // different count, even though the object is active again.
    const uint32_t handOut = member->HandOutCount();
    // The icon is still on this flight: not taken back early (a pool lifetime shorter than the
    // flight) and handed out again since.
    auto stillOurs = [&] { return member && !member->IsIdle() && member->HandOutCount() == handOut; };
    Transform& t = go->GetTransform();
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();

    // With 10 icons angleSwift is 18, so icon 0 leaves at 0 radians, icon 1 at 18, which is about
    // 311 degrees after full turns, and icon 2 at 36, about 263 degrees.
    const float angle = angleSwift * static_cast<float>(i);
    // The squared length is compared, so an amplitude shorter than 0.00001 counts as zero and the
    // default range applies.
    const float distance = glm::length2(amplitude) >= 1e-10f ? VeskMath::RandomFloat(amplitude)
                                                             : VeskMath::RandomFloat(data.sizeUpAmplitude);
    const float burstTime = VeskMath::RandomFloat(data.sizeUpDuration);
    const float burstScale = VeskMath::RandomFloat(data.sizeUpScale);
    tweens.Scale(t, burstScale, burstTime).SetEase(Ease::InOutSine);
    tweens.Move(t, glm::vec3(std::cos(angle) * distance, std::sin(angle) * distance, 0.0f), burstTime)
        .SetRelative()
        .SetEase(Ease::InOutSine);
    co_await WaitSeconds{burstTime};

    // Drawn even if the icon has been taken back, since the second wait still needs a flight time.
    const float flightTime = VeskMath::RandomFloat(data.afterMoveDuration);
    const float endScale = VeskMath::RandomFloat(data.afterMoveScale);
    if (stillOurs()) {
        tweens.Scale(t, endScale, flightTime).SetEase(Ease::InOutSine);
        // The target is read after the burst, so it follows a counter that moved in the meantime
        // and keeps the z the icon has now.
        tweens.Move(t, Destination(t), flightTime).SetEase(Ease::InOutSine);
    }
    co_await WaitSeconds{flightTime};

    // The counter punch and the haptic happen for a lost icon too; only the return to the pool
    // needs ownership, or it would end somebody else's flight.
    if (PunchAnimation* punch = _coinIconPunch.Get()) punch->Restart();
    if (stillOurs()) pool->HideEffect(*member);
    VeskHaptic::Haptic(GetGameObject().GetScene(), data.hapticDuration, data.hapticAmplitude);
}

// Settings are chosen in the order argument, _defaultSpawnSettings, static defaults. The static
// ones have needMoneyChange off, so an icon using them credits nothing on arrival.
void FlyingUISpawner::Spawn(const glm::vec3& from, bool isPositionUI, const FlyingUISpawnSettings* settings) {
    static const FlyingUISpawnSettings defaults;
    if (!settings) settings = _defaultSpawnSettings ? _defaultSpawnSettings.Get() : &defaults;
    Log::Debug("FlyingUISpawner: icon from " + Point(from));
    Pool* pool = _flyingUIPool.Get();
    GameObject* go = pool ? pool->Spawn(glm::vec3(0.0f)) : nullptr;
    if (!go) return;
    auto* member = go->GetComponent<FlyingUIPoolMember>();
    if (!member) {
        Log::Error("FlyingUISpawner on '" + Name() + "': pooled icon '" + go->Name() + "' has no FlyingUIPoolMember");
        return;
    }

    glm::vec3 start = from;
    // A world point has to be projected before swift and the scatter are added, as both are in
    // pixels. Without a camera the point is used unprojected.
    if (!isPositionUI) {
        if (const Camera* camera = _camera.Get())
            start = camera->WorldToScreenPoint(from);
        else
            Log::Error("FlyingUISpawner on '" + Name() + "': no camera to project the world point " + Point(from));
    }
    // Separate statements fix the order of the random draws, which constructor arguments would
    // leave unspecified. With amplitude (10, 50), draws of 20 with a minus and 35 with a plus
    // shift the start by (-20, 35).
    const float a = VeskMath::RandomFloat(settings->amplitude);
    const float sa = VeskMath::RandomSign();
    const float b = VeskMath::RandomFloat(settings->amplitude);
    const float sb = VeskMath::RandomSign();
    Transform& t = go->GetTransform();
    t.SetPosition(start + settings->swift + glm::vec3(a * sa, b * sb, 0.0f));

    const FlyingUISettings& s = CoreSettings::InstanceOrDefaults(GetGameObject().GetScene()).flyingUISettings;
    TweenManager& tweens = GetGameObject().GetScene().Services().GetTweens();
    // Set before the scale tween is made, so that the icon grows from startScale whatever scale
    // the pooled object had.
    t.SetLocalScale(glm::vec3(s.startScale));
    Tween scale = tweens.Scale(t, s.endScale, s.animationsDuration).SetEase(s.animationEase);
    // The rain move is an offset from the start point, while the counter move is an absolute
    // target, hence SetRelative on the first only.
    Tween move = settings->isRainAnimation
                     ? tweens.Move(t, glm::vec3(0.0f, VeskMath::RandomFloat(s.rainAmplitude), 0.0f), s.animationsDuration)
                           .SetRelative()
                     : tweens.Move(t, Destination(t), s.animationsDuration);
    move.SetEase(s.animationEase);
    member->OnStartMove(scale, move, s.animationsDuration, _coinIcon.Get(), *settings);
}

// The credit is exactly count, whatever moneyAddPerEach says, and is booked even if the pool
// handed out no icon.
void FlyingUISpawner::Spawn(const glm::vec3& from, int count, bool isPositionUI, const FlyingUISpawnSettings* settings) {
    for (int i = 0; i < count; ++i) Spawn(from, isPositionUI, settings);
    // The money goes to the database of the scene loaded when the call fires.
    Scene& scene = GetGameObject().GetScene();
    const SceneServices& services = scene.Services();
    // The lambda holds the services and the count, neither this spawner nor its scene, so it can
    // fire after both are gone.
    services.GetTweens().DelayedCall(
        CoreSettings::InstanceOrDefaults(scene).flyingUISettings.updateMoneyDbDelay,
        [&services, count] { AddMoney(services.GetScenes().ActiveScene(), count); }, true);
}

// The static cache persists across calls and is given the search to use for the scene.
FlyingUISpawner* CommonGameplayFacade::_flyingSpawner(Scene& scene) {
    static SceneCache<FlyingUISpawner> cache;
    return cache.Get(scene, [&scene] { return scene.FindObjectOfType<FlyingUISpawner>(); });
}

} // namespace vesk
