/*
 * Keeps two separate maps from id to handle, so one id can name both a tween and a routine. The
 * Run overloads that take a handle insert it under a new id, or stop a different old entry before
 * overwriting it; the third starts its routine and passes the handle on. Entries are not erased
 * here, so a getter can return a handle whose work has ended.
 */
#include "core/RoutineResolver.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace vesk {

void RoutineResolver::Halt(Tween& tween) {
    tween.Pause();
    tween.Kill(false);
}

Tween RoutineResolver::Run(Tween tween, std::string_view id) {
    // The map's transparent comparison searches by string_view directly; a std::string is built
    // only on insertion.
    auto it = _tweens.find(id);
    if (it == _tweens.end()) {
        it = _tweens.emplace(std::string(id), tween).first;
    } else {
        // Registering the same tween again must not kill it.
        if (it->second != tween) Halt(it->second);
        it->second = tween;
    }
    // Reached for a new id, a replaced tween and the same tween registered again.
    it->second.Play();
    return tween;
}

RoutineHandle RoutineResolver::Run(RoutineHandle routine, std::string_view id) {
    auto it = _routines.find(id);
    if (it == _routines.end()) {
        _routines.emplace(std::string(id), routine);
    } else {
        // Registering the same routine again must not stop it.
        if (it->second != routine) vesk::StopRoutine(GetGameObject().GetScene(), it->second);
        it->second = routine;
    }
    return routine;
}

RoutineHandle RoutineResolver::Run(Routine routine, std::string_view id) {
    // Started first: if it cannot start, the registered routine is left running.
    return Run(StartCoroutine(std::move(routine)), id);
}

Tween RoutineResolver::GetTween(std::string_view id) const {
    auto it = _tweens.find(id);
    return it == _tweens.end() ? Tween() : it->second;
}

RoutineHandle RoutineResolver::GetRoutine(std::string_view id) const {
    auto it = _routines.find(id);
    return it == _routines.end() ? RoutineHandle() : it->second;
}

bool RoutineResolver::IsTweenPlaying(std::string_view id) const {
    auto it = _tweens.find(id);
    return it != _tweens.end() && it->second.IsPlaying();
}

void RoutineResolver::StopTween(std::string_view id) {
    if (auto it = _tweens.find(id); it != _tweens.end()) Halt(it->second);
}

void RoutineResolver::StopRoutine(std::string_view id) {
    // The vesk:: prefix selects the free function; the bare name would find this member instead.
    if (auto it = _routines.find(id); it != _routines.end()) vesk::StopRoutine(GetGameObject().GetScene(), it->second);
}

} // namespace vesk
