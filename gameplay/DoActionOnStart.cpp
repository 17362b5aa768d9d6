/*
 * Start launches a coroutine that waits a random delay, then invokes the action.
 */
#include "gameplay/DoActionOnStart.h"

#include "utilities/VeskMath.h"

namespace vesk {

void DoActionOnStart::Start() { StartCoroutine(InvokeLater()); }

Routine DoActionOnStart::InvokeLater() {
    co_await WaitSeconds{VeskMath::RandomFloat(delay)};
    action.Invoke();
}

} // namespace vesk
