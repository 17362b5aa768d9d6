#include "gameplay/CollectablesPicker.h"

#include "gameplay/ICollectable.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace vesk {

void CollectablesPicker::OnTriggerEnter(Collider& other) {
    // Two colliders of the picker entering one collectable in the same step report it twice;
    // the second finds it picked.
    ICollectable* collectable = other.GetGameObject().GetComponent<ICollectable>();
    if (!collectable || collectable->IsPicked()) return;
    collectable->Pick(GetGameObject());
    Picked.Raise(GetGameObject());
}

} // namespace vesk
