/*
 * Forwards the run-state callback to the inherited GivePriority, without a delay.
 */
#include "cameras/SetCameraPriorityOnGameRun.h"

namespace vesk {

void SetCameraPriorityOnGameRun::OnGameRun() { GivePriority(); }

} // namespace vesk
