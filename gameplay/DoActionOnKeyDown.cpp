#include "gameplay/DoActionOnKeyDown.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace vesk {

void DoActionOnKeyDown::Update() {
    if (!keyCode.empty() && Engine::Get().GetInput().GetKeyDown(keyCode)) action.Invoke();
}

} // namespace vesk
