#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/InlineCallback.h"
#include "platform/base/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/tween/Ease.h"

namespace vesk {

class Transform;

/// When a tween advances: with the frame's updates, after LateUpdate, in fixed steps, or only
/// when told (TweenManager::ManualUpdate).
enum class UpdateKind { Normal, Late, Fixed, Manual };

/// How a looping tween starts its next pass: from the start again, back and forth, or from where
/// the last pass ended (each pass adds the change once more).
enum class LoopType { Restart, Yoyo, Incremental };

/// Rotation tweens: the shortest way to the end rotation, or the Euler angles counted out in full
/// (an end angle of 720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };

class TweenManager;

/// Handle on a tween or delayed call; harmless once the tween is gone (setters do nothing,
/// queries read false).
class Tween {
public:
    /// An empty handle.
    Tween() = default;
    /// True for a handle that was ever given out, even if its tween has ended since.
    explicit operator bool() const { return generation_ != 0; }
    /// The tween still exists (not killed; with automatic killing off, also after completing).
    bool IsActive() const;
    /// It exists, is not paused and has not completed (a delay still running counts as playing).
    bool IsPlaying() const;
    /// It reached its end going forward and was kept (automatic killing off).
    bool IsComplete() const;
    /// It plays (or last played) towards its start.
    bool IsBackwards() const;
    /// Loop passes finished since the start (0 during the first pass).
    int CompletedLoops() const;

    /// How progress is eased (OutQuad unless set).
    Tween& SetEase(Ease ease);
    /// Eases by `curve` (time 0..1 to eased progress); sets the ease to Ease::Custom. Custom without
    /// a curve with keys eases linearly.
    Tween& SetEase(const AnimationCurve& curve);
    /// Seconds before the tween first starts; Restart and Rewind may run it again.
    Tween& SetDelay(float seconds);
    /// Number of passes (1 plays once; -1, or any negative count, loops forever; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is taken as an offset from the start value. No effect once the tween has
    /// started (or after From). Punches, shakes and blendable moves are always offsets.
    Tween& SetRelative(bool relative = true);
    /// Turns the tween around: it goes from its end value (an offset from the current value when
    /// `relative`) to the current value, which it sets at once. Plain value tweens only, before
    /// they start; otherwise throws Error.
    Tween& From(bool relative = false);
    /// With automatic killing on (the default) a tween is removed once it completes; off, it stays
    /// at its end so that it can be restarted or played backwards.
    Tween& SetAutoKill(bool autoKill);
    /// With `ignoreTimeScale` the tween runs on real time.
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Which update pass advances it, on game or real time.
    Tween& SetUpdate(UpdateKind kind, bool ignoreTimeScale = false);
    /// Tag for KillByTarget / PauseByTarget / PlayByTarget; any pointer.
    Tween& SetTarget(const void* target);
    /// Kills the tween (without completing it) once `object` is destroyed.
    Tween& SetLink(const Object& object);
    /// Adds a callback run after every step; callbacks run in the order added.
    Tween& OnUpdate(InlineCallback callback);
    /// Adds a callback run when the tween completes; callbacks run in the order added.
    Tween& OnComplete(InlineCallback callback);

    /// Holds the tween where it is.
    void Pause();
    /// Resumes in the current direction; a completed tween stays at its end.
    void Play();
    /// Resumes towards the end.
    void PlayForward();
    /// Plays towards the start (from the end when it completed); it stops there without completing.
    void PlayBackwards();
    /// Goes to the start, applies the start value and pauses; the delay runs again on the next
    /// play when `includeDelay`.
    void Rewind(bool includeDelay = true);
    /// Goes to the start, applies the start value and plays forward, after the delay again when
    /// `includeDelay`.
    void Restart(bool includeDelay = true);
    /// Ends the tween; with `complete` it jumps to its end value and runs its completion first.
    void Kill(bool complete = false);

    /// Same tween (same manager, slot and generation).
    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* m, uint32_t index, uint32_t generation) : manager_(m), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Tweens of floats, vectors, colours and rotations, punches, shakes, jumps and delayed calls.
/// Tweens live in a pool: once the pool has grown to the number of tweens alive at a time, making
/// and running tweens allocates nothing beyond what their callbacks' captures need.
class TweenManager {
public:
    /// Reads the tweened value (called when the tween starts, and each step for blendable moves).
    template <class T>
    using Getter = std::function<T()>;
    /// Writes the tweened value each step.
    template <class T>
    using Setter = std::function<void(T)>;

    /// Tween a float from its current value (read when the tween starts) to `end`.
    Tween To(Getter<float> getter, Setter<float> setter, float end, float duration);
    /// The same for a vector and for a colour (all four channels).
    Tween To(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& end, float duration);
    Tween To(Getter<Color> getter, Setter<Color> setter, const Color& end, float duration);
    /// Rotation the shortest way; relative ends are rotations applied after the start.
    Tween To(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::quat& end, float duration);
    /// Tween a float from `from` to `to`, calling `setter` with each value.
    Tween Value(float from, float to, float duration, Setter<float> setter);
    /// Calls `callback` once after `delay` seconds (real time when `ignoreTimeScale`).
    Tween DelayedCall(float delay, InlineCallback callback, bool ignoreTimeScale = false);

    /// Swings the value out by `punch` and back, `vibrato` (at least 1) oscillations over
    /// `duration`, fading to the start value. `elasticity` (0..1) is how far it swings past the
    /// start on the way back: 1 fully, 0 not at all.
    Tween Punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& punch, float duration,
                int vibrato = 10, float elasticity = 1);
    /// Jumps the value between random points around the start, `vibrato` points per second (at
    /// least one), each up to `strength` away per axis, ending on the start. `randomness`
    /// (0..180 degrees) is how far each jump's direction strays from the opposite of the last;
    /// with `fadeOut` the points come closer towards the end. The points come from `seed`, or from
    /// the manager's random stream when none is given.
    Tween Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, const glm::vec3& strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true, std::optional<uint32_t> seed = {});
    /// Moves to `end` in `jumps` (at least 1) hops rising `power` above the straight path (+y).
    Tween Jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& end, float power, int jumps,
               float duration);
    /// Adds `by` to the value over `duration` as a series of small steps, so that several of these
    /// on one value add up (and other changes to the value are kept).
    Tween BlendableBy(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const glm::vec3& by, float duration);

    // Transform shortcuts: each is tagged with the transform (SetTarget) and linked to its
    // object (SetLink), so it ends when the object is destroyed.
    /// World position / local position to `end`.
    Tween Move(Transform& t, const glm::vec3& end, float duration);
    Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
    /// Rotation (world / local) to Euler angles in degrees.
    Tween Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    /// Local scale to (s, s, s) / to a vector.
    Tween Scale(Transform& t, float scale, float duration);
    Tween Scale(Transform& t, const glm::vec3& scale, float duration);
    /// Punch of the local scale.
    Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    /// Punch of the local position.
    Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    /// Shake of the local position.
    Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true, std::optional<uint32_t> seed = {});
    /// Jump of the position (the local position when `local`).
    Tween Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration, bool local = false);
    /// Blendable move of the local position by `by`.
    Tween BlendableLocalMoveBy(Transform& t, const glm::vec3& by, float duration);

    /// Restarts the random stream the shakes draw their points from when given no seed.
    void Seed(uint32_t seed) { random_ = seed; }

    /// Advances the tweens of `kind` by the frame's scaled and unscaled seconds.
    void Update(UpdateKind kind, float scaledDelta, float unscaledDelta);
    /// Advances the tweens whose update kind is Manual.
    void ManualUpdate(float scaledDelta, float unscaledDelta) { Update(UpdateKind::Manual, scaledDelta, unscaledDelta); }
    /// Kills every tween and delayed call; returns how many.
    int KillAll(bool complete = false);
    /// Kills the tweens tagged with `target`; returns how many.
    int KillByTarget(const void* target, bool complete = false);
    /// Pauses / resumes the tweens tagged with `target`; returns how many.
    int PauseByTarget(const void* target);
    int PlayByTarget(const void* target);
    /// Tweens and delayed calls alive now.
    int ActiveCount() const { return active_; }

private:
    friend class Tween;
    using CallbackList = std::vector<InlineCallback>;

    enum class Shape : uint8_t { Lerp, Punch, Shake, Jump, Blend, Call };

    template <class T>
    struct Access {
        Getter<T> get;
        Setter<T> set;
    };
    // Which one is held also says how values pack into a vec4.
    using Accessor = std::variant<std::monostate, Access<float>, Access<glm::vec3>, Access<Color>, Access<glm::quat>>;

    // Plain settings and progress of one tween; reset wholesale when its slot is reused.
    struct State {
        bool alive = false;
        bool playing = true;
        bool started = false;
        bool fromSet = false;
        bool relative = false;
        bool autoKill = true;
        bool backwards = false;
        bool complete = false;
        bool ignoreTimeScale = false;
        bool fadeOut = false;
        bool hasCurve = false;
        Shape shape = Shape::Lerp;
        UpdateKind kind = UpdateKind::Normal;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loopIndex = 0;
        int vibrato = 0;
        uint64_t bornPass = 0;
        uint32_t index = 0; // own slot
        uint32_t seed = 0;
        const void* target = nullptr;
        float delay = 0, delayLeft = 0, duration = 0, position = 0;
        float elasticity = 0, randomness = 0, power = 0;
        glm::vec4 start{0}, end{0}, change{0}, applied{0};
    };
    // Slots never move (deque), so a callback may create tweens while its own slot runs it.
    struct Entry {
        uint32_t generation = 1;
        State s;
        Accessor access;
        Ref<Object> link;
        AnimationCurve curve;
        CallbackList onUpdate;
        CallbackList onComplete;
    };

    Entry& Add(Shape shape, float duration, Accessor access);
    Tween HandleOf(const Entry& e);
    Entry* Lookup(const Tween& t);
    bool Same(uint32_t index, uint32_t generation) const;
    void Remove(uint32_t index);
    void Flush();

    void Step(uint32_t index, float dt);
    /// Reads the start value and resolves a relative end, once.
    bool Startup(uint32_t index);
    void Apply(uint32_t index);
    void Finish(uint32_t index);
    void RunList(uint32_t index, CallbackList Entry::*list, bool stopWhenKilled);
    void GotoStart(uint32_t index, bool play, bool includeDelay);
    void Complete(uint32_t index);
    glm::vec4 Compute(const Entry& e) const;
    glm::vec4 Read(Entry& e);
    void Write(Entry& e, const glm::vec4& v);
    glm::vec4 Combine(const Entry& e, const glm::vec4& base, const glm::vec4& offset) const;
    template <class T>
    Tween Make(Shape shape, Getter<T> getter, Setter<T> setter, float duration);
    Tween Bind(Tween t, Transform& transform);
    uint32_t NextRandom();

    std::deque<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingFree_;
    int active_ = 0;
    int busy_ = 0;           // callbacks running: slots freed meanwhile are recycled afterwards
    int passDepth_ = 0;
    uint64_t pass_ = 0;
    uint64_t random_ = 0;
};

} // namespace vesk
