/*
 * Fills the inherited template list from the object's direct children, appending after entries
 * already there and refusing a childless spawner.
 */
#include "gameplay/CloneSpawner.h"

#include "platform/scene/GameObject.h"

namespace vesk {

void CloneSpawner::Start() {
    const Transform& self = GetTransform();
    if (self.ChildCount() == 0) throw Error("No children in spawner!");
    _prefabs.reserve(_prefabs.size() + self.Children().size());
    for (Transform* child : self.Children()) _prefabs.emplace_back(&child->GetGameObject());
}

} // namespace vesk
