/*
 * Runs the life of a tween that a derived kind supplies. Play and Restart both start
 * BasePlayAndReplay, which waits out a first-play delay, builds the tween through InitAnimation
 * and CreateTween when needed, then either runs the given last step or hands over to PlayLooped.
 * Built tweens are kept after completion so later plays can reuse them. A play count of zero marks
 * a first play, which brings the start delay, the first-play hook and, for single plays, the
 * completion callbacks.
 */
#include "animation/VeskAnimation.h"

#include <algorithm>

#include "animation/TweenSettings.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "utilities/HealthSugar.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

glm::vec2 Range(bool randomness, const glm::vec2& range, float single) {
    return randomness ? range : glm::vec2(single, single);
}

} // namespace

// ---- derived values ----

bool VeskAnimation::HasStartDelay() const {
    const glm::vec2 d = StartDelay();
    // The squared length is compared, so tiny delays are ignored: (0.001, 0) gives 1e-6 and
    // counts, (0.000001, 0) gives 1e-12 and does not.
    return glm::dot(d, d) >= 1e-10f;
}

glm::vec2 VeskAnimation::To() const { return Range(isRandomnessSupported, _to, to); }

glm::vec2 VeskAnimation::Duration() const {
    if (isDurationDataMode) {
        if (!_durationData) throw Error("No duration data provided!");
        // The asset's range applies whether or not randomness is on.
        return _durationData->Value();
    }
    return Range(isRandomnessSupported, _duration, duration);
}

glm::vec2 VeskAnimation::StartDelay() const { return Range(isRandomnessSupported, _startDelay, startDelay); }
glm::vec2 VeskAnimation::DelayBetweenCycles() const {
    return Range(isRandomnessSupported, _delayBetweenCycles, delayBetweenCycles);
}
glm::vec2 VeskAnimation::DelayBetweenYoyo() const {
    return Range(isRandomnessSupported, _delayBetweenYoyo, delayBetweenYoyo);
}

float VeskAnimation::CalculatedDuration() {
    if (_calculatedDuration < 0) _calculatedDuration = VeskMath::RandomFloat(Duration());
    return _calculatedDuration;
}

float VeskAnimation::CalculatedTo() {
    if (_calculatedTo < 0) _calculatedTo = VeskMath::RandomFloat(To());
    return _calculatedTo;
}

Transform& VeskAnimation::Target() {
    if (!_target) _target = &GetTransform();
    return *_target;
}

float VeskAnimation::ChainDuration() {
    std::vector<const VeskAnimation*> path;
    return ChainDuration(path);
}

float VeskAnimation::ChainDuration(std::vector<const VeskAnimation*>& path) {
    // A chain may loop back (two animations restarting each other); it is counted once round.
    path.push_back(this);
    float longest = 0;
    for (const Ref<VeskAnimation>& next : _onComplete)
        if (next && std::find(path.begin(), path.end(), next.Get()) == path.end())
            longest = std::max(longest, next->ChainDuration(path));
    // Popping lets another branch count the same animation. If A (1 s) chains B (2 s) and B chains
    // A, then B skips A and returns 2, and A returns 3.
    path.pop_back();
    return CalculatedDuration() + longest;
}

VeskAnimation* VeskAnimation::LastTweenInChain() {
    VeskAnimation* shortest = nullptr;
    for (const Ref<VeskAnimation>& next : _onComplete)
        if (next && (!shortest || next->CalculatedDuration() < shortest->CalculatedDuration())) shortest = next.Get();
    return shortest ? shortest : this;
}

// ---- operations ----

VeskAnimation& VeskAnimation::StartPlay(InlineCallback lastStep) {
    // A play still waiting for its start delay is dropped, so two calls in a row end in one play.
    StopCoroutine(_playRoutine);
    try {
        _playRoutine = StartCoroutine(BasePlayAndReplay(std::move(lastStep)));
    } catch (const Error& e) {
        // An animation on a switched-off object cannot play; callers playing lists go on.
        Log::Error(e.what());
    }
    return *this;
}

VeskAnimation& VeskAnimation::Play() {
    return StartPlay([this] { PlayCurrentTween(); });
}

VeskAnimation& VeskAnimation::Restart() {
    return StartPlay([this] { _currentTween.Restart(); });
}

VeskAnimation& VeskAnimation::Play(const glm::vec3& endPoint, std::function<void()> onComplete) {
    // The destination has to be set before InitAnimation, because CreateTween reads it.
    SetEndPoint(endPoint);
    _plays = 0;
    OnReset();
    InitAnimation();
    Play();
    if (onComplete) Completed.Subscribe(std::move(onComplete));
    return *this;
}

VeskAnimation* VeskAnimation::Stop() {
    if (!_currentTween) return nullptr;
    if (VeskMath::RandomFloat(DelayBetweenCycles()) > 0) StopCoroutine(_loopRoutine);
    else _currentTween.Pause();
    return this;
}

VeskAnimation& VeskAnimation::ReInit(bool killPrevious) {
    _plays = 0;
    OnReset();
    if (killPrevious && _currentTween) _currentTween.Kill();
    return InitAnimation();
}

VeskAnimation& VeskAnimation::InitAnimation() {
    if (!_isCustomDuration) _calculatedDuration = -1;
    Tween previous = _currentTween;
    _currentTween = CreateTween();
    if (previous != _currentTween) Release(previous);
    if (_isRelative) _currentTween.SetRelative(true);
    // Restart and PlayBackwards need the tween to exist after it completes.
    _currentTween.SetAutoKill(false);
    // Set after CreateTween, so _ease replaces an ease the kind chose, such as that of the PunchUI
    // preset.
    if (_ease == vesk::Ease::Custom) _currentTween.SetEase(curve);
    else _currentTween.SetEase(_ease);
    if (_destroyOnFinish && _loops == 1) DestroySelfAfterDelay();
    if (isIncremental) _currentTween.SetLoops(-1, LoopType::Incremental);
    // Built tweens wait for the play routine, which plays them after the start delay.
    _currentTween.Pause();
    return *this;
}

void VeskAnimation::Release(Tween& tween) {
    if (!tween.IsActive()) return;
    // InitAnimation turned auto-kill off, so a running tween would otherwise stay around after
    // finishing.
    if (tween.IsPlaying()) tween.SetAutoKill(true);
    else tween.Kill();
}

VeskAnimation& VeskAnimation::SetTarget(Transform* target) {
    _target = target;
    OnSetTarget();
    return *this;
}

VeskAnimation& VeskAnimation::SetUpdateType(UpdateKind kind) {
    if (!_currentTween) throw Error("Cant set update type for tween if CurrentTween = null");
    // Touches only this tween; InitAnimation does not carry the update kind over to the next one.
    _currentTween.SetUpdate(kind);
    return *this;
}

VeskAnimation& VeskAnimation::SetDuration(float seconds) {
    // Keeps InitAnimation from clearing the value. A tween already built keeps its old length.
    _isCustomDuration = true;
    _calculatedDuration = seconds;
    return *this;
}

void VeskAnimation::PlayCurrentTween() { _currentTween.Play(); }

void VeskAnimation::DestroySelfAfterDelay() {
    GameObject& target = Target().GetGameObject();
    const float delay = CalculatedDuration() + TweenSettings::InstanceOrDefaults(GetGameObject().GetScene()).killDelay;
    HealthSugar::Kill(target, &target, delay, false);
}

void VeskAnimation::InvokeCompletion() {
    if (Completed.Count() > 0) Completed.Raise();
}

void VeskAnimation::RestartChainedIfHave() {
    // Indexed: a restarted animation may be this one.
    for (size_t i = 0; i < _onComplete.size(); ++i)
        if (VeskAnimation* next = _onComplete[i].Get()) next->Restart();
}

// ---- routines ----

Routine VeskAnimation::BasePlayAndReplay(InlineCallback callback) {
    const bool first = _plays == 0;
    if (first) OnBeforeFirstPlayAndInit();
    OnBeforePlayAndInit();
    // Leaves before _plays is raised, so the next attempt still counts as the first play.
    if (!Target().GetGameObject().ActiveSelf()) co_return;
    if (first && HasStartDelay()) co_await WaitSeconds{VeskMath::RandomFloat(StartDelay())};
    // A relative tween is rebuilt so that its offset counts from where the target stands now.
    if (!_currentTween.IsActive() || _isRelative) InitAnimation();
    if (_plays == 0 && _loops == 1) {
        // The tween outlives a destroyed animation: the callbacks hold it weakly.
        const Ref<VeskAnimation> self(this);
        _currentTween.OnComplete([self] {
            if (self) self->RestartChainedIfHave();
        });
        _currentTween.OnComplete([self] {
            if (self) self->InvokeCompletion();
        });
    }
    ++_plays;
    if (IsLooped()) {
        // An older loop would drive the same tween alongside the new one. The last step is not
        // called in this branch, so Play and Restart act alike when looped.
        StopCoroutine(_loopRoutine);
        _loopRoutine = StartCoroutine(PlayLooped());
    } else {
        callback();
    }
}

Routine VeskAnimation::PlayLooped() {
    _animationLoops = 0;
    while (_loops == -1 || _animationLoops < _loops) {
        _currentTween.Restart();
        // Passes are timed by waiting, not by the tween completing, so the tween's length and
        // CalculatedDuration have to match.
        co_await WaitSeconds{CalculatedDuration()};
        co_await WaitSeconds{VeskMath::RandomFloat(DelayBetweenYoyo())};
        OnLoop();
        _currentTween.PlayBackwards();
        co_await WaitSeconds{CalculatedDuration()};
        // One cycle is two passes: with _loops = 4 the count goes 2, 4 and the loop ends after two
        // cycles. With -1 the count never equals _loops, so the destroy branch is not entered.
        _animationLoops += 2;
        if (_animationLoops == _loops && _destroyOnFinish) {
            RestartChainedIfHave();
            InvokeCompletion();
            DestroySelfAfterDelay();
        }
        co_await WaitSeconds{VeskMath::RandomFloat(DelayBetweenCycles())};
    }
}

// ---- lifecycle ----

void VeskAnimation::OnEnable() {
    if (_playMode != AnimationPlayMode::PlayOnEnable) return;
    if (_currentTween) {
        // Puts the target back at the old tween's start before the rebuild reads its state.
        _currentTween.Rewind();
        ReInit(true);
        _calculatedDuration = -1;
        _calculatedTo = -1;
    }
    Play();
}

void VeskAnimation::OnDestroy() { Release(_currentTween); }

} // namespace vesk
