/*
 * Polls the input each frame; an empty key name short-circuits before the input is fetched.
 */
#include "gameplay/DoActionOnKeyDown.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void DoActionOnKeyDown::Update() {
    if (!keyCode.empty() && GetGameObject().GetScene().Services().GetInput().GetKeyDown(keyCode)) action.Invoke();
}

} // namespace vesk
