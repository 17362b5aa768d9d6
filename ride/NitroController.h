#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/GameStateMachineUser.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class Animator;
class Image;
class ParticleSystem;
class Player;
class RectTransform;
class Text;

/// The player's nitro bar and air-time display, and the place where air time turns into nitro and
/// money. While the player flies it counts the air time (after a grace delay), refills the tank and
/// shows a running score; on landing it pays one coin per whole air second, with a popup, a coin
/// burst and icons flying to the money counter. Each air phase is paid at most once. Every frame
/// the bar's fill and marker follow the tank fill; its width follows the tank size. The Player
/// calls StartCounting at take-off and StopCounting at landing.
class NitroController : public GameStateMachineUser {
public:
    /// Most coin icons per air second a file may set: each icon is a pooled object and a tween.
    static constexpr float kMaxCoinsPerSecond = 100.0f;
    /// Tank refill while air time is counted and nitro does not burn, full tanks per second.
    static constexpr float kRefillPerSecond = 0.2f;
    /// Game seconds that must pass after a paid reward before the next one is paid.
    static constexpr float kRewardSpacing = 1.0f;
    /// Real seconds between the flying icons' launch and the money credit.
    static constexpr float kMoneyCreditDelay = 1.0f;
    /// Punch of the controller's scale when the tank size changes.
    static constexpr glm::vec3 kBarPunch{0.2f, 0.0f, 0.0f};
    /// Seconds of that punch.
    static constexpr float kBarPunchDuration = 0.5f;
    /// Oscillations of that punch.
    static constexpr int kBarPunchVibrato = 10;
    /// Elasticity (0..1) of that punch.
    static constexpr float kBarPunchElasticity = 1.0f;

    /// Coin burst played when an air-time reward is paid; may be missing.
    Ref<ParticleSystem> _coinFX;
    /// Game seconds of air time before the count starts (0 or more).
    float _countingStartDelay = 1.0f;
    /// The nitro bar; its width follows the tank size. May be missing.
    Ref<RectTransform> _nitroBar;
    /// The player whose tank is shown and refilled; required (without it nothing is counted or shown).
    Ref<Player> _player;
    /// The air-time label, hidden unless counting; reward coins fly from its place. May be missing
    /// (then they fly from the controller's place).
    Ref<Text> _labelObject;
    /// Bar animator with the bools "Add" (air time counted, tank refilling) and "Use" (nitro
    /// burns); may be missing.
    Ref<Animator> _nosAnimator;
    /// Interface effect that plays while nitro burns; may be missing.
    Ref<ParticleSystem> _nosUIFX;
    /// Filled image showing the tank fill (fill amount 0..1); may be missing.
    Ref<Image> _nitroFill;
    /// Marker sliding along the bar with the fill; may be missing.
    Ref<RectTransform> _fxTransform;
    /// Marker half-travel, canvas units, for the smallest (x) and the largest (y) tank.
    glm::vec2 _fxMinMaxPosition{0.0f};
    /// Bar width, canvas units, for the smallest (x) and the largest (y) tank.
    glm::vec2 _minMaxNitroSize{0.0f};
    /// Prefix of the air-time label.
    std::string _preText = "Air Time ";
    /// Scale of the label's score.
    float airTextLabelFactor = 100.0f;
    /// Flying coin icons per whole air second, 0..kMaxCoinsPerSecond in a file.
    float _coinsCountPerSecond = 2.0f;
    /// Popup showing "+" and the seconds paid; its show animation replays on every reward. May be missing.
    Ref<Text> _rewardPopup;
    /// Real seconds between the popup and the flying coins (0 or more).
    float _moneyRewardDelay = 0.5f;
    /// Spread of the flying coin burst, canvas units ((0, 0): the spawner's default).
    glm::vec2 _coinsAmplitude{0.0f};
    /// Game seconds counted in the current air phase (after the delay).
    float _jumpTime = 0.0f;
    /// Current marker half-travel, canvas units.
    float _fxPosition = 0.0f;
    /// An air phase is being counted (or waits for its delay).
    bool _isCounting = false;
    /// Whole seconds of the current or last count.
    int _airSeconds = 0;
    /// The seconds in _airSeconds have been paid; cleared when the next count starts.
    bool _airSecondsPaid = false;
    /// Game time of the last paid reward, seconds.
    float _timeOfLastRewardedLanding = 0.0f;
    /// The running counting sequence; empty when none runs.
    RoutineHandle _countingRoutine;
    /// The running bar punch.
    Tween _nitroScaleAnim;

    /// Seconds counted in the current air phase.
    float AirSeconds() const { return _jumpTime; }
    /// Whole air seconds paid by this controller since it was created (credited or still due).
    int PaidAirSeconds() const { return paidAirSeconds_; }

    /// Take-off: starts a new count (ending, and paying, one still running first); a switched-off
    /// controller starts none.
    void StartCounting();
    /// Landing: ends the count and tries to pay its reward.
    void StopCounting();
    /// Pays the last count's whole seconds unless they are under 1, already paid, or the last
    /// reward was paid less than kRewardSpacing ago.
    void TryReward();

    /// Subscribes to the player's nitro events, hides the label and sizes the bar.
    void Start() override;
    /// The bar's fill and marker follow the tank fill.
    void Update() override;
    /// Leaves the player's events.
    void OnDestroy() override;
    /// Pays what it can, then switches the controller's object off.
    void OnGameFinish() override;

private:
    void OnStartUsingNitro();
    void OnStopUsingNitro();
    void OnNitroCapacityChange();
    void ApplyCapacity();
    void SetAnimatorBool(int id, bool value);
    void ShowLabel(bool shown);
    void WriteLabel();
    void ShowRewardPopup(int seconds);
    Routine CountingRoutine();

    int startNitroId_ = 0;
    int stopNitroId_ = 0;
    int capacityId_ = 0;
    int paidAirSeconds_ = 0;
};

} // namespace vesk
