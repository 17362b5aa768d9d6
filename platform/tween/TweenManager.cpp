#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace vesk {
namespace {

// A callback that throws is logged; the other tweens of the pass go on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    }
}

} // namespace

bool Tween::IsActive() const { return manager_ && manager_->Lookup(*this); }
bool Tween::IsPlaying() const {
    auto* e = manager_ ? manager_->Lookup(*this) : nullptr;
    return e && e->playing;
}

#define VESK_TWEEN_SET(stmt)                                             \
    if (auto* e = manager_ ? manager_->Lookup(*this) : nullptr) { stmt; } \
    return *this

Tween& Tween::SetEase(Ease ease) { VESK_TWEEN_SET(e->ease = ease); }
Tween& Tween::SetDelay(float seconds) { VESK_TWEEN_SET(e->delay = seconds); }
Tween& Tween::SetUpdate(bool ignoreTimeScale) { VESK_TWEEN_SET(e->ignoreTimeScale = ignoreTimeScale); }
Tween& Tween::SetUpdate(UpdateKind kind, bool ignoreTimeScale) {
    VESK_TWEEN_SET(e->kind = kind; e->ignoreTimeScale = ignoreTimeScale);
}
Tween& Tween::SetTarget(const void* target) { VESK_TWEEN_SET(e->target = target); }
Tween& Tween::OnUpdate(std::function<void()> callback) { VESK_TWEEN_SET(e->onUpdate = std::move(callback)); }
Tween& Tween::OnComplete(std::function<void()> callback) { VESK_TWEEN_SET(e->onComplete = std::move(callback)); }
#undef VESK_TWEEN_SET

void Tween::Pause() {
    if (auto* e = manager_ ? manager_->Lookup(*this) : nullptr) e->playing = false;
}
void Tween::Play() {
    if (auto* e = manager_ ? manager_->Lookup(*this) : nullptr) e->playing = true;
}
void Tween::Kill(bool complete) {
    if (!manager_ || !manager_->Lookup(*this)) return;
    if (complete) manager_->Complete(index_);
    else manager_->Remove(index_);
}

Tween TweenManager::Add(Entry entry) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entry.generation = entries_[index].generation;
    entry.alive = true;
    entries_[index] = std::move(entry);
    ++active_;
    return Tween(this, index, entries_[index].generation);
}

TweenManager::Entry* TweenManager::Lookup(const Tween& t) {
    if (t.index_ >= entries_.size()) return nullptr;
    Entry& e = entries_[t.index_];
    return e.alive && e.generation == t.generation_ ? &e : nullptr;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    Entry e;
    e.getter = std::move(getter);
    e.setter = std::move(setter);
    e.to = end;
    e.duration = duration;
    return Add(std::move(e));
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Entry e;
    e.from = from;
    e.fromSet = true;
    e.to = to;
    e.duration = duration;
    e.setter = std::move(setter);
    return Add(std::move(e));
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Entry e;
    e.isCall = true;
    e.delay = delay;
    e.ignoreTimeScale = ignoreTimeScale;
    e.onComplete = std::move(callback);
    return Add(std::move(e));
}

void TweenManager::Apply(Entry& e, float progress) {
    if (e.isCall || !e.setter) return;
    const float eased = Evaluate(e.ease, progress);
    Guarded("tween update", [&] { e.setter(e.from + (e.to - e.from) * eased); });
}

void TweenManager::Update(UpdateKind kind, float scaledDelta, float unscaledDelta) {
    // Tweens created by callbacks during this pass start with the next one.
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.alive || !e.playing || e.kind != kind) continue;
        const uint32_t generation = e.generation;
        float dt = e.ignoreTimeScale ? unscaledDelta : scaledDelta;
        if (e.delay > 0) {
            e.delay -= dt;
            if (e.delay > 0) continue;
            dt = -e.delay;
            e.delay = 0;
        }
        if (e.isCall) {
            Complete(i);
            continue;
        }
        if (!e.started) {
            e.started = true;
            if (!e.fromSet && e.getter) Guarded("tween start", [&] { e.from = e.getter(); });
        }
        e.elapsed += dt;
        const bool done = e.elapsed >= e.duration;
        Apply(e, done || e.duration <= 0 ? 1.0f : e.elapsed / e.duration);
        if (entries_[i].generation != generation || !entries_[i].alive) continue;
        if (entries_[i].onUpdate) Guarded("tween update", [&] { entries_[i].onUpdate(); });
        if (done && entries_[i].alive && entries_[i].generation == generation) Complete(i);
    }
}

void TweenManager::Complete(uint32_t index) {
    Entry& e = entries_[index];
    const bool isCall = e.isCall;
    if (!isCall) {
        if (!e.started && !e.fromSet && e.getter) Guarded("tween start", [&] { e.from = e.getter(); });
        Apply(e, 1.0f);
    }
    std::function<void()> done = std::move(e.onComplete);
    Remove(index);
    if (done) Guarded(isCall ? "delayed call" : "tween completion", done);
}

void TweenManager::Remove(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.alive) return;
    e.alive = false;
    ++e.generation;
    if (e.generation == 0) e.generation = 1;
    e.getter = nullptr;
    e.setter = nullptr;
    e.onUpdate = nullptr;
    e.onComplete = nullptr;
    --active_;
    free_.push_back(index);
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive) {
            complete ? Complete(i) : Remove(i);
            ++killed;
        }
    return killed;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && entries_[i].target == target) {
            complete ? Complete(i) : Remove(i);
            ++killed;
        }
    return killed;
}

} // namespace vesk
