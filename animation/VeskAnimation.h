#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "animation/DurationData.h"
#include "core/Event.h"
#include "platform/base/InlineCallback.h"
#include "platform/math/AnimationCurve.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

/// When an animation plays by itself.
enum class AnimationPlayMode : int32_t {
    PlayOnEnable = 0, ///< each time its component is enabled
    PlayByScript = 1, ///< only when code (or a chain) plays or restarts it
};

/// Base of the tween-driven animation components. A kind builds one tween in CreateTween; the
/// base plays it once, or as yo-yo passes a number of times or forever, restarts the animations
/// chained after it, fires Completed and may destroy its target when done. Durations, end values
/// and delays are single values or random ranges drawn anew per initialisation.
class VeskAnimation : public Component {
public:
    // ---- editor-set fields ----
    /// Random range of the end value (used when isRandomnessSupported).
    glm::vec2 _to{1.0f, 1.0f};
    /// End value when randomness is off.
    float to = 1;
    /// Random range of the duration, seconds.
    glm::vec2 _duration{0.5f, 0.5f};
    /// Duration in seconds when randomness is off.
    float duration = 0.5f;
    /// Source of the duration range in duration-data mode; may be missing otherwise.
    Ref<DurationData> _durationData;
    /// Delay before the first play (range / single value), seconds.
    glm::vec2 _startDelay{0.0f};
    float startDelay = 0;
    /// Pause between the forward and the backward pass of a loop cycle, seconds.
    glm::vec2 _delayBetweenYoyo{0.0f};
    float delayBetweenYoyo = 0;
    /// Pause after each full loop cycle, seconds.
    glm::vec2 _delayBetweenCycles{0.0f};
    float delayBetweenCycles = 0;
    /// Single passes: 1 plays once, 2 is one forward and one backward pass, -1 yo-yos forever.
    int _loops = 1;
    /// The end value is an offset from the start; the tween is rebuilt on every play.
    bool _isRelative = false;
    /// Destroy the target's object once the animation finishes.
    bool _destroyOnFinish = false;
    /// Ease of the tween; Ease::Custom eases by `curve`.
    vesk::Ease _ease = vesk::Ease::InOutSine;
    /// Whether enabling plays it.
    AnimationPlayMode _playMode = AnimationPlayMode::PlayOnEnable;
    /// Animations restarted when this one completes; entries may be missing.
    std::vector<Ref<VeskAnimation>> _onComplete;
    /// Custom ease: time 0..1 to eased progress.
    AnimationCurve curve;
    /// Kinds that support it animate from the end value back to the current one.
    bool _isFrom = false;
    /// Kinds that support it work in the parent's space.
    bool _isLocal = false;
    /// Use the range fields instead of their single-value twins.
    bool isRandomnessSupported = false;
    // Editor display and preview state; no effect at run time.
    bool isAdvancedInfoVisible = true;
    bool isOnCompleteVisible = false;
    bool isTargetVisibleInEditor = false;
    bool _isPlayingInEditor = false;
    glm::vec3 beforePlayPosition{0.0f};
    glm::vec3 beforePlayRotation{0.0f};
    glm::vec3 beforePlayScale{1.0f};
    /// Take the duration range from `_durationData`.
    bool isDurationDataMode = false;

    /// Fired when the animation completes (a single play's tween completing, or a looped
    /// animation's last cycle when it destroys its target).
    Event<> Completed;
    /// Each built tween loops forever, each pass adding its change once more.
    bool isIncremental = false;
    /// The animated object; empty means the component's own object.
    Ref<Transform> _target;

    // ---- derived values ----
    /// `_ease`.
    vesk::Ease Ease() const { return _ease; }
    /// A tween exists and is playing.
    bool IsPlaying() const { return _currentTween.IsPlaying(); }
    /// Yo-yo passes (`_loops` above 1, or -1).
    bool IsLooped() const { return _loops > 1 || _loops == -1; }
    /// The start-delay range is not (0, 0).
    bool HasStartDelay() const;
    /// Each range: the range field with randomness on, else (v, v) of the single value.
    glm::vec2 To() const;
    /// In duration-data mode the asset's range; throws Error "No duration data provided!" without one.
    glm::vec2 Duration() const;
    glm::vec2 StartDelay() const;
    glm::vec2 DelayBetweenCycles() const;
    glm::vec2 DelayBetweenYoyo() const;
    /// This animation's duration plus the longest chain after it, seconds. A chain that loops
    /// back to an animation already counted ends there.
    float ChainDuration();
    /// This animation when nothing is chained, else the chained one with the shortest duration.
    VeskAnimation* LastTweenInChain();

    /// The tween built by the last initialisation; an empty handle before the first.
    Tween CurrentTween() const { return _currentTween; }
    void SetCurrentTween(Tween tween) { _currentTween = tween; }
    /// The drawn duration, drawn from Duration() when not drawn yet (any negative value).
    float CalculatedDuration();
    void SetCalculatedDuration(float d) { _calculatedDuration = d; }
    /// The drawn end value, drawn from To() when not drawn yet (any negative value).
    float CalculatedTo();
    void SetCalculatedTo(float v) { _calculatedTo = v; }
    /// The animated transform: `_target`, or the own transform (then stored) when it is empty.
    Transform& Target();

    // ---- operations ----
    /// Starts a play; its last step plays the current tween.
    VeskAnimation& Play();
    /// Starts a play; its last step restarts the current tween from its beginning.
    VeskAnimation& Restart();
    /// Sets the destination, resets to a first play, rebuilds and plays; `onComplete` (may be
    /// empty) is added to Completed.
    VeskAnimation& Play(const glm::vec3& endPoint, std::function<void()> onComplete = nullptr);
    /// Stops the looping after the pass under way (when the cycle delay drawn is above 0) or
    /// pauses the tween. Returns nullptr, changing nothing, when no tween was ever built.
    VeskAnimation* Stop();
    /// Resets to a first play, kills the current tween when `killPrevious`, and rebuilds.
    VeskAnimation& ReInit(bool killPrevious);
    /// Builds the tween (paused; the play routine plays it).
    VeskAnimation& InitAnimation();
    /// Sets `_target` (nullptr: the own object) and calls OnSetTarget.
    VeskAnimation& SetTarget(Transform* target);
    /// Throws Error "Cant set update type for tween if CurrentTween = null" before a tween exists.
    VeskAnimation& SetUpdateType(UpdateKind kind);
    /// A duration kept across initialisations.
    VeskAnimation& SetDuration(float seconds);
    /// Plays (resumes) the current tween.
    void PlayCurrentTween();
    /// Kills the target's object (HealthSugar::Kill, its own killer, hierarchy not searched) after
    /// CalculatedDuration + TweenSettings' killDelay seconds.
    void DestroySelfAfterDelay();
    /// Fires Completed when it has listeners.
    void InvokeCompletion();
    /// Restart() on every live animation in `_onComplete`.
    void RestartChainedIfHave();
    /// Sets the destination of kinds that have one; the base does nothing.
    virtual VeskAnimation& SetEndPoint(const glm::vec3&) { return *this; }
    /// Editor command.
    void ToggleTargetVisibility() { isTargetVisibleInEditor = !isTargetVisibleInEditor; }

    /// Passes completed by the running loop routine.
    int AnimationLoops() const { return _animationLoops; }
    /// Plays started since the last reset to a first play.
    int Plays() const { return _plays; }

    /// In PlayOnEnable mode: rewinds and rebuilds a tween built before, then plays.
    void OnEnable() override;
    /// Lets go of the tween (killed unless still playing, which then ends by itself).
    void OnDestroy() override;

protected:
    /// Builds the kind's tween.
    virtual Tween CreateTween() = 0;
    /// Before each backward pass of a loop.
    virtual void OnLoop() {}
    /// When the animation returns to its first-play state.
    virtual void OnReset() {}
    /// At the start of every play.
    virtual void OnBeforePlayAndInit() {}
    /// At the start of a play while no play has started since the last reset.
    virtual void OnBeforeFirstPlayAndInit() {}
    /// After SetTarget.
    virtual void OnSetTarget() {}

    /// The yo-yo loop routine.
    Routine PlayLooped();
    /// The play routine; `callback` is its last step for a single play.
    Routine BasePlayAndReplay(InlineCallback callback);

    // Drawn values (-1: not drawn yet).
    float _calculatedDuration = -1;
    bool _isCustomDuration = false;
    float _calculatedTo = -1;
    int _animationLoops = 0;
    int _plays = 0;

private:
    VeskAnimation& StartPlay(InlineCallback lastStep);
    float ChainDuration(std::vector<const VeskAnimation*>& path);
    /// Lets go of a tween that is being replaced: one that is not playing is killed, one that is
    /// lets itself be removed once it completes.
    static void Release(Tween& tween);

    Tween _currentTween;
    RoutineHandle _loopRoutine;
    RoutineHandle _playRoutine;
};

} // namespace vesk
