#include "ride/NOS.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

void NOS::Take() {
    // Several level events may fire in the frame the pickup is taken, before it is gone.
    if (taken_) return;
    taken_ = true;
    if (ParticleSystem* fx = _fx.Get()) {
        fx->GetTransform().SetParent(nullptr);
        fx->Play();
    }
    Destroy(GetGameObject());
}

} // namespace vesk
