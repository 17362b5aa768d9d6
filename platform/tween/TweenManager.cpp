/*
 * Runs value animations and delayed calls out of a pool of reusable slots. Add fills a slot, and
 * the caller gets its index and generation, which Lookup checks on use. Update walks the slots and
 * calls Step, which runs down the delay, lets Startup read the start value, moves the position and
 * has Apply compute and write the value before callbacks run. Getters, setters and callbacks may
 * make or kill tweens, so busy_ holds back the recycling of killed slots until the outermost call
 * is done, and Same tells whether a tween survived.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include <glm/ext/quaternion_exponential.hpp>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Completion callbacks a new slot has room for (an animation's tween carries two).
constexpr size_t kCompletionsPerSlot = 2;

// A callback that throws is logged; the other tweens of the pass go on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    }
}

// Values of all supported types travel as a vec4, so State, Compute and Apply need no version per
// type; a float uses x and leaves the rest zero.
glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
glm::vec4 Pack(const glm::vec3& v) { return {v, 0}; }
glm::vec4 Pack(const Color& c) { return c.ToVec4(); }
glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The quaternion constructor takes w first, while the packed vec4 holds it last.
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

template <class T>
T Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
    else if constexpr (std::is_same_v<T, Color>) return Color(v);
    else return AsQuat(v);
}

// Integer hash (xorshift-multiply); the shake points are functions of (seed, index), so a shake
// needs no stored path and plays the same forwards and backwards.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Uniform in [0, 1] from (seed, index, salt).
float HashUnit(uint32_t seed, uint32_t index, uint32_t salt) {
    // Four salts per index keep the inputs apart: index 0 with salt 2 gives 2, index 1 with salt 0
    // gives 4. The shift leaves 24 bits, which a float holds exactly, and dividing by the largest
    // 24-bit number makes both 0 and 1 reachable.
    return float(Mix(seed ^ Mix(index * 4u + salt + 0x9e3779b9u)) >> 8) * (1.0f / 16777215.0f);
}

// A parabola repeated over each unit of x: 0 at whole numbers and 1 halfway between them.
// Hop(0.25) is 4 * 0.25 * 0.75 = 0.75, and Hop(2.5) is 1.
float Hop(float x) {
    const float q = x - std::floor(x);
    return 4 * q * (1 - q);
}

} // namespace

// ---- Tween handle ----

#define VESK_TWEEN_ENTRY auto* e = manager_ ? manager_->Lookup(*this) : nullptr
// Runs stmt when the handle still resolves and returns the handle either way, so chained setters
// on a dead tween do nothing. stmt may hold several statements, but a comma outside parentheses
// would split it into two macro arguments.
#define VESK_TWEEN_SET(stmt) \
    VESK_TWEEN_ENTRY;        \
    if (e) { stmt; }         \
    return *this

bool Tween::IsActive() const { return manager_ && manager_->Lookup(*this); }
bool Tween::IsPlaying() const {
    VESK_TWEEN_ENTRY;
    return e && e->s.playing && !e->s.complete;
}
bool Tween::IsComplete() const {
    VESK_TWEEN_ENTRY;
    return e && e->s.complete;
}
bool Tween::IsBackwards() const {
    VESK_TWEEN_ENTRY;
    return e && e->s.backwards;
}
int Tween::CompletedLoops() const {
    VESK_TWEEN_ENTRY;
    if (!e) return 0;
    // loopIndex stays on the last pass when a tween completes, so that pass is added here: three
    // loops end with loopIndex 2 and report 3.
    return e->s.loopIndex + (e->s.complete ? 1 : 0);
}

// A curve set earlier stays stored and hasCurve stays true, so going back to Ease::Custom picks it
// up again.
Tween& Tween::SetEase(Ease ease) { VESK_TWEEN_SET(e->s.ease = ease); }
Tween& Tween::SetEase(const AnimationCurve& curve) {
    VESK_TWEEN_SET(e->s.ease = Ease::Custom; e->s.hasCurve = !curve.Keys().empty(); e->curve = curve);
}
// Negative and NaN delays become 0. Before the start, a new delay replaces whatever wait was left;
// afterwards it is just stored for GotoStart to use.
Tween& Tween::SetDelay(float seconds) {
    const float d = seconds > 0 ? seconds : 0;
    VESK_TWEEN_SET(e->s.delay = d; if (!e->s.started) e->s.delayLeft = d);
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    VESK_TWEEN_SET(e->s.loops = loops < 0 ? -1 : std::max(loops, 1); e->s.loopType = type);
}
// Startup folds a relative end into an absolute one once, so changing the flag after that could
// have no effect.
Tween& Tween::SetRelative(bool relative) { VESK_TWEEN_SET(if (!e->s.started) e->s.relative = relative); }
Tween& Tween::SetAutoKill(bool autoKill) { VESK_TWEEN_SET(e->s.autoKill = autoKill); }
Tween& Tween::SetUpdate(bool ignoreTimeScale) { VESK_TWEEN_SET(e->s.ignoreTimeScale = ignoreTimeScale); }
Tween& Tween::SetUpdate(UpdateKind kind, bool ignoreTimeScale) {
    VESK_TWEEN_SET(e->s.kind = kind; e->s.ignoreTimeScale = ignoreTimeScale);
}
Tween& Tween::SetTarget(const void* target) { VESK_TWEEN_SET(e->s.target = target); }
Tween& Tween::SetLink(const Object& object) { VESK_TWEEN_SET(e->link = Ref<Object>(const_cast<Object*>(&object))); }
// Empty callbacks are dropped here, so RunList can call what it finds in the list. One added from
// inside a running callback waits for the next run.
Tween& Tween::OnUpdate(InlineCallback callback) {
    VESK_TWEEN_SET(if (callback) e->onUpdate.push_back(std::move(callback)));
}
Tween& Tween::OnComplete(InlineCallback callback) {
    VESK_TWEEN_SET(if (callback) e->onComplete.push_back(std::move(callback)));
}

// Swaps the two ends and starts the tween on the spot. With a current value of 3 and an end of 10
// it runs from 10 to 3, or from 13 to 3 when relative.
Tween& Tween::From(bool relative) {
    VESK_TWEEN_ENTRY;
    if (!e) return *this;
    if (e->s.shape != TweenManager::Shape::Lerp)
        throw Error("From needs a plain value tween, not a punch, shake, jump, blendable move or delayed call");
    if (e->s.started) throw Error("From must be set before the tween starts");
    const uint32_t generation = generation_;
    glm::vec4 current = e->s.start;
    // A tween made by Value already knows its start and has no getter, so nothing is read for it.
    if (!e->s.fromSet) {
        current = manager_->Read(*e);
        // The getter is the caller's code and may have killed this tween, in which case the slot
        // must not be written.
        if (!manager_->Same(index_, generation)) return *this;
    }
    e->s.start = relative ? manager_->Combine(*e, current, e->s.end) : e->s.end;
    e->s.end = current;
    e->s.change = e->s.end - e->s.start;
    // These flags make Startup return at once later, so it neither reads the value again nor
    // applies the relative offset a second time.
    e->s.fromSet = true;
    e->s.relative = false;
    e->s.started = true;
    manager_->Apply(index_);
    return *this;
}

#undef VESK_TWEEN_SET

void Tween::Pause() {
    VESK_TWEEN_ENTRY;
    if (e) e->s.playing = false;
}
void Tween::Play() {
    VESK_TWEEN_ENTRY;
    // A tween that completed going forwards is left alone, since playing on would make Step reach
    // the end again and run the completion callbacks once more.
    if (e && !(e->s.complete && !e->s.backwards)) e->s.playing = true;
}
void Tween::PlayForward() {
    VESK_TWEEN_ENTRY;
    if (!e) return;
    e->s.backwards = false;
    if (!e->s.complete) e->s.playing = true;
}
// Position and loopIndex are kept, so a completed tween walks back from its end. Clearing complete
// lets a later PlayForward finish again and run the completion callbacks again.
void Tween::PlayBackwards() {
    VESK_TWEEN_ENTRY;
    if (!e) return;
    e->s.backwards = true;
    e->s.complete = false;
    e->s.playing = true;
}
void Tween::Rewind(bool includeDelay) {
    if (IsActive()) manager_->GotoStart(index_, false, includeDelay);
}
void Tween::Restart(bool includeDelay) {
    if (IsActive()) manager_->GotoStart(index_, true, includeDelay);
}
// Without complete the tween goes silently: no last value is written and no completion callback
// runs.
void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) manager_->Complete(index_);
    else manager_->Remove(index_);
}

#undef VESK_TWEEN_ENTRY

// ---- pool ----

TweenManager::Entry& TweenManager::Add(Shape shape, float duration, Accessor access) {
    uint32_t index;
    // Freed slots are used before the pool grows. Their callback lists keep their buffers, which
    // is what spares later tweens the allocation.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        // Growing the pool is the one time it allocates: room for the completions most tweens
        // carry, and for every slot on the free lists, so that later tweens allocate nothing.
        entries_.emplace_back().onComplete.reserve(kCompletionsPerSlot);
        free_.reserve(entries_.size());
        pendingFree_.reserve(entries_.size());
    }
    Entry& e = entries_[index];
    // Resets the state but not the generation, which Remove has already raised, so handles to the
    // slot's former tween no longer match.
    e.s = State{};
    e.s.alive = true;
    e.s.index = index;
    e.s.shape = shape;
    e.s.duration = duration > 0 ? duration : 0; // also turns NaN into 0
    // Made during an update pass: it starts with the next pass.
    e.s.bornPass = passDepth_ > 0 ? pass_ : 0;
    e.access = std::move(access);
    ++active_;
    return e;
}

Tween TweenManager::HandleOf(const Entry& e) { return Tween(this, e.s.index, e.generation); }

// Resolves a handle if manager, slot, alive flag and generation all agree. When slot 4 is killed
// at generation 1 and reused at generation 2, the old handle still carries 1 and gets null.
TweenManager::Entry* TweenManager::Lookup(const Tween& t) {
    if (t.manager_ != this || t.index_ >= entries_.size()) return nullptr;
    Entry& e = entries_[t.index_];
    return e.s.alive && e.generation == t.generation_ ? &e : nullptr;
}

// To be asked after a getter, setter or callback has run, with the generation noted beforehand.
// The Entry reference itself stays valid, but the tween in it may be gone.
bool TweenManager::Same(uint32_t index, uint32_t generation) const {
    const Entry& e = entries_[index];
    return e.s.alive && e.generation == generation;
}

// Ends the tween for its handles at once but leaves its functions in place, because one of them
// may be the very code that is killing it. Flush releases them when nothing is running. A second
// call finds alive false and does nothing.
void TweenManager::Remove(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.s.alive) return;
    e.s.alive = false;
    // Generation 0 marks an empty handle, so the counter skips it when it wraps.
    if (++e.generation == 0) e.generation = 1;
    --active_;
    pendingFree_.push_back(index);
    if (busy_ == 0) Flush();
}

void TweenManager::Flush() {
    // Releasing captures may run destructors that call back in; the guard defers those frees
    // to this same loop.
    ++busy_;
    while (!pendingFree_.empty()) {
        const uint32_t index = pendingFree_.back();
        pendingFree_.pop_back();
        // While its captures are released, the slot is on neither list, so a destructor that makes
        // a tween cannot be given this half-cleared slot. It becomes available last. Clearing the
        // lists keeps their capacity.
        Entry& e = entries_[index];
        e.access = std::monostate{};
        e.link = nullptr;
        e.onUpdate.clear();
        e.onComplete.clear();
        free_.push_back(index);
    }
    --busy_;
}

// ---- values ----

glm::vec4 TweenManager::Read(Entry& e) {
    // The stored start is the fallback when there is no getter or the getter throws.
    glm::vec4 out = e.s.start;
    ++busy_;
    Guarded("tween start", [&] {
        std::visit(
            [&](auto& a) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                    if (a.get) out = Pack(a.get());
            },
            e.access);
    });
    // Just the outermost call recycles slots; a nested one leaves them, since functions further up
    // the stack may belong to a killed tween.
    if (--busy_ == 0) Flush();
    return out;
}

void TweenManager::Write(Entry& e, const glm::vec4& v) {
    ++busy_;
    Guarded("tween update", [&] {
        std::visit(
            [&](auto& a) {
                using A = std::decay_t<decltype(a)>;
                // The value type comes from the getter's return type without calling it, so this
                // also works for tweens made by Value, whose getter is null.
                if constexpr (!std::is_same_v<A, std::monostate>) {
                    using T = std::decay_t<decltype(a.get())>;
                    if (a.set) a.set(Unpack<T>(v));
                }
            },
            e.access);
    });
    if (--busy_ == 0) Flush();
}

// Rotations combine by multiplication, with the offset on the right so that it turns about the
// base's own axes; swapping the factors gives another rotation. Other types simply add.
glm::vec4 TweenManager::Combine(const Entry& e, const glm::vec4& base, const glm::vec4& offset) const {
    if (std::holds_alternative<Access<glm::quat>>(e.access)) return Pack(AsQuat(base) * AsQuat(offset));
    return base + offset;
}

// Derives the value from the state alone and changes nothing, so the same position gives the same
// value in either direction. The result is absolute, except for Blend.
glm::vec4 TweenManager::Compute(const Entry& e) const {
    const State& s = e.s;
    // A duration of zero counts as being at the end, which also avoids dividing by zero.
    float t = s.duration > 0 ? std::clamp(s.position / s.duration, 0.0f, 1.0f) : 1.0f;
    // Odd passes run mirrored. This comes before easing, so the way back retraces the eased path:
    // duration 2, second pass, position 0.5 gives 0.25, turned into 0.75.
    if (s.loopType == LoopType::Yoyo && (s.loopIndex & 1)) t = 1 - t;
    // The slot may hold a curve of an earlier tween: only this tween's own curve counts.
    const float k = s.ease == Ease::Custom && s.hasCurve ? e.curve.Evaluate(t) : Evaluate(s.ease, t);
    // Incremental loops start from what earlier passes added: with start 0, change 10, loopIndex 2
    // and k 0.5 the value is 10 * 2.5 = 25.
    const float passes = s.loopType == LoopType::Incremental ? float(s.loopIndex) : 0.0f;

    switch (s.shape) {
    case Shape::Lerp:
        if (std::holds_alternative<Access<glm::quat>>(e.access)) {
            glm::quat a = AsQuat(s.start), b = AsQuat(s.end);
            // Rotations cannot be scaled by adding, so the turn of one pass is raised to the
            // number of finished passes. For a 30 degree turn in the third pass, a becomes 60
            // degrees and b 90.
            if (passes > 0) {
                const glm::quat step = glm::inverse(a) * b;
                a = a * glm::pow(step, passes);
                b = a * step;
            }
            return Pack(glm::slerp(a, b, k));
        }
        return s.start + s.change * (passes + k);
    case Shape::Jump: {
        glm::vec4 v = s.start + s.change * (passes + k);
        // vibrato holds the number of jumps here. With 2 jumps and k at 0.25 the value is at the
        // top of the first hop, and at k = 1 Hop gives 0, so it lands exactly on the end.
        v.y += s.power * Hop(k * float(s.vibrato));
        return v;
    }
    // This is the total offset due so far, not a value to write; Apply turns it into a difference.
    case Shape::Blend: return s.change * (passes + k);
    case Shape::Punch: {
        // end holds the punch vector. The sine makes whole swings and 1 - k fades them: with
        // vibrato 1, k = 0.25 gives 0.75 of the punch. With elasticity 0.5, k = 0.75 gives -0.125
        // of it.
        float wave = std::sin(2 * kPi * float(s.vibrato) * k);
        if (wave < 0) wave *= s.elasticity;
        return s.start + s.end * ((1 - k) * wave);
    }
    case Shape::Shake: {
        // Points 0 and n + 1 are the start; 1..n lie around it.
        const int n = std::max(1, int(std::lround(float(s.vibrato) * s.duration)));
        // n points make n + 1 segments. Vibrato 10 over 0.5 seconds gives 5 points and 6 segments,
        // so k = 0.5 lies at point 3.
        const float along = std::clamp(k, 0.0f, 1.0f) * float(n + 1);
        // At k = 1 along equals n + 1; capping the segment at n makes f 1 there, which ends the
        // shake on the start value.
        const int seg = std::min(int(along), n);
        const float f = along - float(seg);
        auto point = [&](int i) -> glm::vec4 {
            if (i <= 0 || i > n) return glm::vec4(0);
            // With n = 5 the first point keeps its full distance and the fifth a fifth of it.
            const float fade = s.fadeOut ? float(n + 1 - i) / float(n) : 1.0f;
            const float spread = glm::radians(s.randomness);
            // One random angle is shared by the whole shake, and half a turn per point sends each
            // to the opposite side of the last. The third term strays by up to the randomness
            // angle either way.
            const float yaw = 2 * kPi * HashUnit(s.seed, 0, 0) + kPi * float(i) +
                              spread * (2 * HashUnit(s.seed, uint32_t(i), 1) - 1);
            const float pitch = 0.5f * spread * (2 * HashUnit(s.seed, uint32_t(i), 2) - 1);
            const glm::vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch));
            return glm::vec4(glm::vec3(s.end) * dir * fade, 0);
        };
        return s.start + point(seg) + (point(seg + 1) - point(seg)) * f;
    }
    case Shape::Call: break;
    }
    return s.start;
}

// Returns false when the getter killed the tween, and the caller must then leave the slot alone.
// The start is read once, so loops and restarts reuse it.
bool TweenManager::Startup(uint32_t index) {
    Entry& e = entries_[index];
    State& s = e.s;
    if (s.started) return true;
    // Set before the getter runs, so a getter that restarts this same tween does not start it
    // twice.
    s.started = true;
    if (s.shape == Shape::Blend || s.shape == Shape::Call) return true;
    if (!s.fromSet) {
        const uint32_t generation = e.generation;
        const glm::vec4 v = Read(e);
        if (!Same(index, generation)) return false;
        s.start = v;
    }
    // Punch and Shake keep end as an offset. Here a relative end of 2 on a start of 3 becomes 5,
    // with a change of 2.
    if (s.shape == Shape::Lerp || s.shape == Shape::Jump) {
        if (s.relative) s.end = Combine(e, s.start, s.end);
        s.change = s.end - s.start;
    }
    return true;
}

void TweenManager::Apply(uint32_t index) {
    Entry& e = entries_[index];
    if (e.s.shape == Shape::Call) return;
    // The getter and setter may hold a bare pointer to the linked object, so this check must come
    // before either is called.
    if (e.link.IsDestroyed()) {
        Remove(index);
        return;
    }
    const glm::vec4 v = Compute(e);
    if (e.s.shape == Shape::Blend) {
        const uint32_t generation = e.generation;
        const glm::vec4 current = Read(e);
        if (!Same(index, generation)) return;
        // Adds just what is new since the last step. If 4 of 10 were applied and 6 are due, the
        // current value grows by 2, whatever else changed it. Going back to the start takes the
        // tween's own share out again.
        const glm::vec4 delta = v - e.s.applied;
        // Recorded before the write, so a setter that calls back into this tween does not add the
        // same share twice.
        e.s.applied = v;
        Write(e, current + delta);
        return;
    }
    Write(e, v);
}

void TweenManager::RunList(uint32_t index, CallbackList Entry::*list, bool stopWhenKilled) {
    Entry& e = entries_[index];
    if ((e.*list).empty()) return;
    const uint32_t generation = e.generation;
    // Run from a moved-out list: a callback may add callbacks to this very tween.
    CallbackList running = std::move(e.*list);
    (e.*list).clear();
    ++busy_;
    const char* what = list == &Entry::onUpdate ? "tween update" : e.s.shape == Shape::Call ? "delayed call" : "tween completion";
    for (auto& f : running) {
        // Update callbacks stop once one of them kills the tween, while completion callbacks all
        // get their turn.
        if (stopWhenKilled && !Same(index, generation)) break;
        Guarded(what, f);
    }
    // The callbacks go back into the slot for the next step or a restart, with those added
    // meanwhile placed behind them.
    if (Same(index, generation)) {
        for (auto& f : e.*list) running.push_back(std::move(f));
        e.*list = std::move(running);
    } else if ((e.*list).capacity() == 0) {
        // The slot keeps the buffer for its next tween.
        running.clear();
        e.*list = std::move(running);
    }
    if (--busy_ == 0) Flush();
}

// ---- progress ----

void TweenManager::Step(uint32_t index, float dt) {
    Entry& e = entries_[index];
    State& s = e.s;
    const uint32_t generation = e.generation;
    // Time left over from the delay goes into the first step: with 0.1 seconds left and a step of
    // 0.25, the tween advances by 0.15. Playing backwards ignores the delay.
    if (!s.backwards && s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return;
        dt = -s.delayLeft;
        s.delayLeft = 0;
    }
    if (s.shape == Shape::Call) {
        Finish(index);
        return;
    }
    // Comes after the delay, so the start value is the one found when motion begins, not when the
    // tween was made.
    if (!Startup(index)) return;

    bool ended = false;
    if (!s.backwards) {
        s.position += dt;
        if (s.duration <= 0) {
            // No time to pass: finite loops end at once, endless ones take a pass per step.
            if (s.loops < 0) ++s.loopIndex;
            else {
                s.loopIndex = s.loops - 1;
                ended = true;
            }
            s.position = 0;
        } else if (s.position >= s.duration) {
            // A long step may cross several passes. With duration 1, position 2.5 and endless
            // loops, two passes are counted and 0.5 remains. With 2 loops the tween is pinned to
            // the end of its last pass instead.
            const float passes = std::floor(s.position / s.duration);
            if (s.loops >= 0 && float(s.loopIndex) + passes >= float(s.loops)) {
                s.loopIndex = s.loops - 1;
                s.position = s.duration;
                ended = true;
            } else {
                s.loopIndex += int(passes);
                s.position -= passes * s.duration;
            }
        }
    } else {
        s.position -= dt;
        if (s.position < 0) {
            // Counts the passes to step back: at position -0.25 with duration 1 it is one, so
            // loopIndex 2 becomes 1 and the position 0.75. Without a duration, the count goes
            // beyond the first pass and lands on the start.
            const float passes = s.duration > 0 ? std::ceil(-s.position / s.duration) : float(s.loopIndex + 1);
            if (float(s.loopIndex) - passes < 0) {
                s.loopIndex = 0;
                s.position = 0;
            } else {
                s.loopIndex -= int(passes);
                s.position += passes * s.duration;
            }
        }
        ended = s.loopIndex == 0 && s.position <= 0;
    }

    // The value is written first, so update callbacks see the new one.
    Apply(index);
    if (!Same(index, generation)) return;
    RunList(index, &Entry::onUpdate, true);
    if (!Same(index, generation) || !ended) return;
    // Reaching the start only pauses the tween: no completion callback runs and automatic killing
    // does not apply, so it can be played forward again.
    if (s.backwards) s.playing = false;
    else Finish(index);
}

void TweenManager::Finish(uint32_t index) {
    Entry& e = entries_[index];
    const uint32_t generation = e.generation;
    // The flags are set before the callbacks, so that a callback which restarts the tween can
    // clear them and have that last.
    e.s.complete = true;
    e.s.playing = false;
    RunList(index, &Entry::onComplete, false);
    // A completion callback may have restarted it.
    if (Same(index, generation) && e.s.complete && (e.s.autoKill || e.s.shape == Shape::Call)) Remove(index);
}

// Starts the tween first if it never ran, because there would otherwise be no start value to
// return to. The value is written now, even when the delay is still to run.
void TweenManager::GotoStart(uint32_t index, bool play, bool includeDelay) {
    if (!Startup(index)) return;
    State& s = entries_[index].s;
    s.position = 0;
    s.loopIndex = 0;
    s.backwards = false;
    s.complete = false;
    s.playing = play;
    s.delayLeft = includeDelay ? s.delay : 0;
    Apply(index);
}

void TweenManager::Complete(uint32_t index) {
    Entry& e = entries_[index];
    const uint32_t generation = e.generation;
    // A tween that had already completed is just removed, so its callbacks do not run twice.
    if (!e.s.complete) {
        if (e.s.shape != Shape::Call) {
            if (!Startup(index)) return;
            e.s.backwards = false;
            // An endless tween finishes the pass it is in. With two Yoyo loops the last pass ends
            // where the first began, so the start value is what gets written.
            if (e.s.loops >= 0) e.s.loopIndex = e.s.loops - 1;
            e.s.position = e.s.duration;
            Apply(index);
            if (!Same(index, generation)) return;
        }
        e.s.complete = true;
        e.s.playing = false;
        RunList(index, &Entry::onComplete, false);
    }
    // Removes the tween whatever its autoKill setting, even if a completion callback restarted it.
    if (Same(index, generation)) Remove(index);
}

void TweenManager::Update(UpdateKind kind, float scaledDelta, float unscaledDelta) {
    ++pass_;
    ++passDepth_;
    // Held for the whole pass, so a slot freed by one tween is not handed to a new one while the
    // loop is running.
    ++busy_;
    // Tweens made by callbacks during this pass start with the next one.
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // The pool may fill an old free slot below count during the pass; bornPass keeps such a
        // tween waiting.
        if (!e.s.alive || e.s.kind != kind || e.s.bornPass == pass_) continue;
        // Checked before playing, so a paused tween also goes away with its object.
        if (e.link.IsDestroyed()) {
            Remove(i);
            continue;
        }
        if (!e.s.playing) continue;
        Step(i, e.s.ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
    --passDepth_;
    if (--busy_ == 0) Flush();
}

// ---- making tweens ----

template <class T>
Tween TweenManager::Make(Shape shape, Getter<T> getter, Setter<T> setter, float duration) {
    // Both checks come before Add, so a missing function throws without taking a slot.
    if (!getter) throw MissingArgumentError("getter");
    if (!setter) throw MissingArgumentError("setter");
    Entry& e = Add(shape, duration, Access<T>{std::move(getter), std::move(setter)});
    return HandleOf(e);
}

Tween TweenManager::To(Getter<float> getter, Setter<float> setter, float end, float duration) {
    Tween t = Make(Shape::Lerp, std::move(getter), std::move(setter), duration);
    // The end is stored as given; Startup makes it absolute and derives the change. The lookup
    // finds the slot because the tween was made on the line before.
    Lookup(t)->s.end = Pack(end);
    return t;
}

Tween TweenManager::To(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& end, float duration) {
    Tween t = Make(Shape::Lerp, std::move(getter), std::move(setter), duration);
    Lookup(t)->s.end = Pack(end);
    return t;
}

Tween TweenManager::To(Getter<Color> getter, Setter<Color> setter, const Color& end, float duration) {
    Tween t = Make(Shape::Lerp, std::move(getter), std::move(setter), duration);
    Lookup(t)->s.end = Pack(end);
    return t;
}

Tween TweenManager::To(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::quat& end, float duration) {
    Tween t = Make(Shape::Lerp, std::move(getter), std::move(setter), duration);
    Lookup(t)->s.end = Pack(end);
    return t;
}

// Needs no getter because both ends are given; fromSet tells Startup not to read one.
Tween TweenManager::Value(float from, float to, float duration, Setter<float> setter) {
    if (!setter) throw MissingArgumentError("setter");
    Entry& e = Add(Shape::Lerp, duration, Access<float>{nullptr, std::move(setter)});
    e.s.start = Pack(from);
    e.s.end = Pack(to);
    e.s.fromSet = true;
    return HandleOf(e);
}

// The callback is stored as a completion callback, so OnComplete can add more behind it. Even with
// a delay of zero it waits for an update pass rather than running here.
Tween TweenManager::DelayedCall(float delay, InlineCallback callback, bool ignoreTimeScale) {
    Entry& e = Add(Shape::Call, 0, std::monostate{});
    e.s.delay = e.s.delayLeft = delay > 0 ? delay : 0;
    e.s.ignoreTimeScale = ignoreTimeScale;
    if (callback) e.onComplete.push_back(std::move(callback));
    return HandleOf(e);
}

Tween TweenManager::Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& punch,
                          float duration, int vibrato, float elasticity) {
    Tween t = Make(Shape::Punch, std::move(getter), std::move(setter), duration);
    State& s = Lookup(t)->s;
    s.end = Pack(punch);
    // Here vibrato counts swings over the whole duration, while Shake multiplies it by the
    // duration in seconds.
    s.vibrato = std::max(vibrato, 1);
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

Tween TweenManager::Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration,
                          const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                          std::optional<uint32_t> seed) {
    Tween t = Make(Shape::Shake, std::move(getter), std::move(setter), duration);
    State& s = Lookup(t)->s;
    s.end = Pack(strength);
    s.vibrato = std::max(vibrato, 1);
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    // A given seed leaves the manager's random stream untouched, so it does not alter the shakes
    // that follow.
    s.seed = seed ? *seed : NextRandom();
    return t;
}

Tween TweenManager::Jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& end, float power,
                         int jumps, float duration) {
    Tween t = Make(Shape::Jump, std::move(getter), std::move(setter), duration);
    State& s = Lookup(t)->s;
    s.end = Pack(end);
    s.power = power;
    s.vibrato = std::max(jumps, 1);
    return t;
}

Tween TweenManager::BlendableBy(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& by,
                                float duration) {
    Tween t = Make(Shape::Blend, std::move(getter), std::move(setter), duration);
    State& s = Lookup(t)->s;
    // change is filled in directly because Startup skips this shape, which needs no start value.
    s.end = s.change = Pack(by);
    return t;
}

uint32_t TweenManager::NextRandom() {
    // SplitMix64 step.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    // Returns the upper half of the mixed 64 bits.
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// ---- transform shortcuts ----

Tween TweenManager::Bind(Tween t, Transform& transform) {
    // The link is essential: the shortcuts capture a bare Transform pointer, and the destroyed
    // check keeps their functions from being called after it is gone. The tag lets KillByTarget
    // find them by the transform's address.
    return t.SetTarget(&transform).SetLink(transform);
}

Tween TweenManager::Move(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Bind(To([p] { return p->Position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, end, duration), t);
}

Tween TweenManager::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Bind(To([p] { return p->LocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, end, duration),
                t);
}

Tween TweenManager::Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    Transform* p = &t;
    // Angles are tweened as three plain numbers here, so 0 to 720 really turns twice. As a
    // quaternion, 720 degrees is the same rotation as 0 and the tween below would not move.
    if (mode == RotateMode::FastBeyond360)
        return Bind(To([p] { return p->EulerAngles(); }, [p](glm::vec3 v) { p->SetEulerAngles(v); }, euler, duration),
                    t);
    return Bind(To([p] { return p->Rotation(); }, [p](glm::quat q) { p->SetRotation(q); },
                   Transform::EulerToQuat(euler), duration),
                t);
}

Tween TweenManager::LocalRotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    Transform* p = &t;
    if (mode == RotateMode::FastBeyond360)
        return Bind(To([p] { return p->LocalEulerAngles(); }, [p](glm::vec3 v) { p->SetLocalEulerAngles(v); }, euler,
                       duration),
                    t);
    return Bind(To([p] { return p->LocalRotation(); }, [p](glm::quat q) { p->SetLocalRotation(q); },
                   Transform::EulerToQuat(euler), duration),
                t);
}

Tween TweenManager::Scale(Transform& t, float scale, float duration) { return Scale(t, glm::vec3(scale), duration); }

Tween TweenManager::Scale(Transform& t, const glm::vec3& scale, float duration) {
    Transform* p = &t;
    return Bind(To([p] { return p->LocalScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, scale, duration), t);
}

Tween TweenManager::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Bind(Punch([p] { return p->LocalScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, punch, duration,
                      vibrato, elasticity),
                t);
}

Tween TweenManager::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    Transform* p = &t;
    return Bind(Punch([p] { return p->LocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, punch,
                      duration, vibrato, elasticity),
                t);
}

Tween TweenManager::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut, std::optional<uint32_t> seed) {
    Transform* p = &t;
    return Bind(Shake([p] { return p->LocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, duration,
                      strength, vibrato, randomness, fadeOut, seed),
                t);
}

Tween TweenManager::Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration, bool local) {
    Transform* p = &t;
    if (local)
        return Bind(Jump([p] { return p->LocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, end, power,
                         jumps, duration),
                    t);
    return Bind(Jump([p] { return p->Position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, end, power, jumps,
                     duration),
                t);
}

Tween TweenManager::BlendableLocalMoveBy(Transform& t, const glm::vec3& by, float duration) {
    Transform* p = &t;
    return Bind(BlendableBy([p] { return p->LocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, by,
                            duration),
                t);
}

// ---- bulk control ----

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Loops by index because completion callbacks may add slots, which would invalidate deque
    // iterators. The size is read anew each round, so tweens they add in later slots are killed
    // and counted too.
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].s.alive) {
            complete ? Complete(i) : Remove(i);
            ++killed;
        }
    return killed;
}

// A tween never tagged has a null target, so passing null matches those.
int TweenManager::KillByTarget(const void* target, bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].s.alive && entries_[i].s.target == target) {
            complete ? Complete(i) : Remove(i);
            ++killed;
        }
    return killed;
}

int TweenManager::PauseByTarget(const void* target) {
    int n = 0;
    // No caller code runs inside this loop, so iterating directly is fine. Tweens already paused
    // are counted too.
    for (Entry& e : entries_)
        if (e.s.alive && e.s.target == target) {
            e.s.playing = false;
            ++n;
        }
    return n;
}

int TweenManager::PlayByTarget(const void* target) {
    int n = 0;
    for (Entry& e : entries_)
        if (e.s.alive && e.s.target == target) {
            // The same rule as Tween::Play: a completed tween is counted but stays at its end.
            if (!(e.s.complete && !e.s.backwards)) e.s.playing = true;
            ++n;
        }
    return n;
}

} // namespace vesk
