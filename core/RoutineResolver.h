#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/ILazy.h"
#include "core/SmartScript.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

/// Per-scene registry of tweens and timed routines under text ids: running a new one under an id
/// stops the one registered there before. Reached through CommonGameplayFacade::_routineResolver(scene).
class RoutineResolver : public SmartScript, public ILazy {
public:
    /// Kills (without completing) the tween registered under `id`, registers `tween` there and
    /// plays it. Returns `tween`.
    Tween Run(Tween tween, std::string_view id);
    /// Registers an already running routine or task under `id`, stopping the one registered there.
    RoutineHandle Run(RoutineHandle routine, std::string_view id);
    /// Starts `routine` on this resolver (it stops with the resolver's object) and registers it
    /// under `id`, stopping the one registered there. Throws Error when the resolver's object is
    /// inactive; then the registered routine keeps running.
    RoutineHandle Run(Routine routine, std::string_view id);

    /// The tween registered under `id`; an empty handle when none.
    Tween GetTween(std::string_view id) const;
    /// The routine registered under `id`; an empty handle when none.
    RoutineHandle GetRoutine(std::string_view id) const;
    /// Whether a tween is registered under `id` and playing.
    bool IsTweenPlaying(std::string_view id) const;
    /// Pauses and kills (without completing) the tween under `id`; the entry stays.
    void StopTween(std::string_view id);
    /// Stops the routine under `id`; the entry stays.
    void StopRoutine(std::string_view id);

private:
    static void Halt(Tween& tween);

    std::map<std::string, Tween, std::less<>> _tweens;
    std::map<std::string, RoutineHandle, std::less<>> _routines;
};

} // namespace vesk
