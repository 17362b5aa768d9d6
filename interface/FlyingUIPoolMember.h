#pragma once

#include "gameplay/PoolMember.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

class FlyingUIIcon;
class FlyingUISpawnSettings;

/// A pooled flying reward icon. It finishes a single-icon flight that FlyingUISpawner started:
/// at arrival it pops the counter icon and credits the flight's money. It stays where it landed
/// until its pool takes it back.
class FlyingUIPoolMember : public PoolMember {
public:
    /// A single-icon flight is under way.
    bool _isMoving = false;
    /// The running flight's arrival timer.
    RoutineHandle _flyRoutine;
    /// The running flight's scale tween.
    Tween _scale;
    /// The running flight's move tween.
    Tween _move;

    /// Takes over a started flight: its two tweens, its length in seconds of game time, the target
    /// icon (may be missing: then nothing pops) and the settings that say what arrival credits.
    /// A flight still running is cut short first (logged) and its money credited at once.
    void OnStartMove(Tween scale, Tween move, float duration, FlyingUIIcon* coinIcon,
                     const FlyingUISpawnSettings& settings);

private:
    Routine Fly(float duration, Ref<FlyingUIIcon> coinIcon);
    void Credit();

    // Money the running flight credits at arrival; kept with the flight, so that a flight cut short
    // credits what it promised, whatever the next one is set to.
    int pendingCredit_ = 0;
};

} // namespace vesk
