/*
 * Registers Transform unless the registry already has it, so an existing entry is not rebuilt.
 */
#include "platform/scene/SceneTypes.h"

#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

void RegisterSceneTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<Transform>()) return;
    r.Component<Transform>("Transform");
}

} // namespace vesk
