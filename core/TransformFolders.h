#pragma once

#include <string_view>

#include "platform/scene/Transform.h"

namespace vesk {

/// Named container objects of a scene for parenting runtime objects.
struct TransformFolders {
    /// The transform of the active object of `scene` called `name`; when there is none, a new empty object
    /// "<name> [created at runtime]". The folder is remembered, so later calls in the same scene
    /// return it again instead of searching or creating another.
    static Transform& Get(Scene& scene, std::string_view name);
    /// Get(scene, "Projectiles").
    static Transform& Projectiles(Scene& scene);
};

} // namespace vesk
