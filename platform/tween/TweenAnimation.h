#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/base/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class GameObject;

/// What a TweenAnimation changes on its object.
enum class TweenAnimationType {
    Move,          ///< local position to `to` (by `to` when relative)
    Rotate,        ///< local rotation to the Euler angles `to`, degrees
    Scale,         ///< local scale to `to`
    PunchScale,    ///< local scale swung out by `to` and back
    PunchPosition, ///< local position swung out by `to` and back
    Color,         ///< colour of the object's interface graphic, sprite or mesh to `toColor`
    Fade,          ///< alpha alone of that colour to `toAlpha`
};

/// One tween set up in a scene file and played on its own object: what it animates, the end
/// value, timing, ease and looping. Several may sit on one object; `id` groups them for
/// RestartAll. The object's value when the tween first reads it (after the delay) is its start
/// value: Restart puts the object back there, and switching the object off ends the tween and
/// puts it back there too, so that no tween outlives its object or leaves it half-way (a pooled
/// object comes back at rest, and starts afresh from wherever it is put while off).
class TweenAnimation : public Component {
public:
    /// Longest duration and delay a file may set, seconds.
    static constexpr float kMaxSeconds = 3600.0f;

    /// Groups animations for RestartAll; may be empty.
    std::string id;
    /// What is animated.
    TweenAnimationType animationType = TweenAnimationType::Scale;
    /// End value (an offset from the start when `relative`), or the punch; position in metres
    /// (canvas units on an interface element), rotation in degrees, scale as a factor.
    glm::vec3 to{1.0f};
    /// End colour of a Color animation (an offset added to the start when `relative`).
    vesk::Color toColor = vesk::Color::White();
    /// End alpha of a Fade animation, 0..1 (an offset, -1..1, when `relative`).
    float toAlpha = 0.0f;
    /// `to` (or `toColor`, `toAlpha`) is added to the start value instead of replacing it.
    bool relative = false;
    /// Plays from the end value back to the value the object had; not for punches.
    bool from = false;
    /// Seconds of one pass, 0..kMaxSeconds.
    float duration = 1.0f;
    /// Seconds before the first pass (and again on each Restart), 0..kMaxSeconds.
    float delay = 0.0f;
    /// Easing of each pass; Custom eases by `curve`.
    vesk::Ease ease = kDefaultEase;
    /// The custom ease, progress 0..1 to eased progress (Custom only).
    AnimationCurve curve;
    /// Number of passes; -1 loops forever.
    int loops = 1;
    /// How a looping animation starts its next pass.
    LoopType loopType = LoopType::Restart;
    /// How Rotate turns: FastBeyond360 counts the angles out (360 is a full turn), Fast takes the
    /// shortest way.
    RotateMode rotateMode = RotateMode::FastBeyond360;
    /// Oscillations of a punch, 1..100.
    int vibrato = 10;
    /// How far a punch swings back past the start, 0..1.
    float elasticity = 1.0f;
    /// Plays each time the component turns on; otherwise only when asked (Play, Restart).
    bool autoPlay = true;
    /// Runs on real time, unaffected by slow motion.
    bool ignoreTimeScale = false;

    /// Resumes a paused animation; one not playing yet starts from the object's current value.
    /// Does nothing while the component is off (disabled or on an inactive object).
    void Play();
    /// Holds the animation where it is.
    void Pause();
    /// Puts the object back to the start value and plays from the beginning, delay included.
    /// Does nothing while the component is off.
    void Restart();
    /// Ends the animation where it is; the start value is kept for a later Restart.
    void Kill();
    /// Restarts every TweenAnimation with this id on `object` (its own components only, those
    /// that are on); returns how many. None with that id: nothing happens.
    static int RestartAll(GameObject& object, std::string_view id);
    /// Restarts the animations with `tweenId` on this component's object (for scene event lists).
    void RestartById(const std::string& tweenId) { RestartAll(GetGameObject(), tweenId); }

    /// The tween playing now; an empty or ended handle when none.
    const Tween& CurrentTween() const { return tween_; }
    /// A tween exists, is not paused and has not completed.
    bool IsPlaying() const { return tween_.IsPlaying(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Reads / writes the animated value packed in a vec4 (a rotation as a quaternion).
    bool ReadValue(glm::vec4& out) const;
    void WriteValue(const glm::vec4& v) const;
    // The colour a Color or Fade animation changes, or nullptr (with its owner) when none.
    vesk::Color* FindColour(Ref<Object>& owner) const;
    // Records the object's current value as the start value, unless one is recorded.
    void Remember();
    // Writes the start value back, if one was recorded.
    void RestoreStart() const;
    // Makes the tween from the object's current value and plays it.
    void Build();
    Tween MakeTween(TweenManager& tweens);

    Tween tween_;
    glm::vec4 start_{0.0f};
    bool hasStart_ = false;
    // The component whose colour is animated; the tween ends with it.
    Ref<Object> colourOwner_;
    vesk::Color* colour_ = nullptr;
};

} // namespace vesk
