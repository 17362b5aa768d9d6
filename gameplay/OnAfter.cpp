/*
 * Activates a target object, either directly in Start or from a coroutine that first waits the set
 * number of frames.
 */
#include "gameplay/OnAfter.h"

#include "platform/scene/GameObject.h"

namespace vesk {

void OnAfter::Start() {
    if (_frames <= 0) SwitchOn();
    else StartCoroutine(SwitchOnLater());
}

Routine OnAfter::SwitchOnLater() {
    co_await WaitFrames{_frames};
    SwitchOn();
}

void OnAfter::SwitchOn() {
    if (GameObject* target = _target.Get()) target->SetActive(true);
}

} // namespace vesk
