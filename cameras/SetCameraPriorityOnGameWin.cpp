/*
 * Forwards the win callback to the inherited GivePriority, without a delay.
 */
#include "cameras/SetCameraPriorityOnGameWin.h"

namespace vesk {

void SetCameraPriorityOnGameWin::OnGameWin() { GivePriority(); }

} // namespace vesk
