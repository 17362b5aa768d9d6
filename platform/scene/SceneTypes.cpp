#include "platform/scene/SceneTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Transform.h"

namespace vesk {

void RegisterSceneTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<Transform>()) return;
    r.Component<Transform>("Transform");
}

} // namespace vesk
