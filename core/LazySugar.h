#pragma once

#include <type_traits>
#include <vector>

#include "core/ILazy.h"
#include "platform/base/TypeName.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace vesk {

/// Whether FindLazy may create a missing service in `scene` (CoreSettings.lazyRuntimeCreationEnabled).
bool LazyRuntimeCreationEnabled(const Scene& scene);

/// Finds per-scene services, creating a missing one on demand.
struct LazySugar {
    /// The first active T of `scene`. Duplicates are reported and tolerated. None found: a new
    /// object "<T> [created at runtime]" holding a fresh T, when creation is enabled; otherwise
    /// nullptr. Caches nothing: callers cache.
    template <class T>
    static T* FindLazy(Scene& scene) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<ILazy, T>,
                      "FindLazy finds components marked ILazy");
        std::vector<T*> found = scene.FindObjectsOfType<T>();
        if (found.size() > 1)
            Log::Error("There are more than 1 LazyCreating objects! Please, find the duplicates and remove them.");
        if (!found.empty()) return found.front();
        if (!LazyRuntimeCreationEnabled(scene)) return nullptr;
        GameObject& go = scene.CreateObject(ShortTypeName<T>() + " [created at runtime]");
        return go.AddComponent<T>();
    }
};

} // namespace vesk
