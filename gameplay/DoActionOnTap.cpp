#include "gameplay/DoActionOnTap.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void DoActionOnTap::Update() {
    const Input& input = GetGameObject().GetScene().Services().GetInput();
    const Ref<DoActionOnTap> self(this);
    for (int i = 0; i < input.TouchCount(); ++i) {
        if (input.GetTouch(i).phase != TouchPhase::Began) continue;
        action.Invoke();
        // A call may have destroyed this component (and its list) at once.
        if (!self) return;
    }
}

} // namespace vesk
