#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/Ease.h"

namespace vesk {

/// When a tween advances: with the frame's updates, after LateUpdate, in fixed steps, or only
/// when told (TweenManager::ManualUpdate).
enum class UpdateKind { Normal, Late, Fixed, Manual };

class TweenManager;

/// Handle on a tween or delayed call; harmless once the tween is gone.
class Tween {
public:
    Tween() = default;
    explicit operator bool() const { return generation_ != 0; }
    bool IsActive() const;
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// With `ignoreTimeScale` the tween runs on real time.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetUpdate(UpdateKind kind, bool ignoreTimeScale = false);
    /// Tag for KillByTarget; any pointer.
    Tween& SetTarget(const void* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    void Pause();
    void Play();
    /// Ends the tween; with `complete` it jumps to its end value and runs its completion first.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* m, uint32_t index, uint32_t generation) : manager_(m), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Tweens of plain values and delayed calls, kept in a pool so that running them allocates nothing.
class TweenManager {
public:
    /// Tween a float from its current value (read once, when the tween starts) to `end`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    /// Tween a float from `from` to `to`, calling `setter` with each value.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    /// Calls `callback` once after `delay` seconds (real time when `ignoreTimeScale`).
    Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    /// Advances the tweens of `kind` by the frame's scaled and unscaled seconds.
    void Update(UpdateKind kind, float scaledDelta, float unscaledDelta);
    void ManualUpdate(float scaledDelta, float unscaledDelta) { Update(UpdateKind::Manual, scaledDelta, unscaledDelta); }
    /// Kills every tween and delayed call; returns how many.
    int KillAll(bool complete = false);
    int KillByTarget(const void* target, bool complete = false);
    int ActiveCount() const { return active_; }

private:
    friend class Tween;
    struct Entry {
        uint32_t generation = 1;
        bool alive = false;
        bool playing = true;
        bool started = false;
        bool isCall = false;
        bool ignoreTimeScale = false;
        UpdateKind kind = UpdateKind::Normal;
        Ease ease = kDefaultEase;
        const void* target = nullptr;
        float delay = 0, duration = 0, elapsed = 0;
        float from = 0, to = 0;
        bool fromSet = false;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Tween Add(Entry entry);
    Entry* Lookup(const Tween& t);
    void Complete(uint32_t index);
    void Remove(uint32_t index);
    void Apply(Entry& e, float progress);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    int active_ = 0;
};

} // namespace vesk
