#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk::lookup {

/// The result of a singular lookup; with `canBeNull` false a missing one raises
/// "Single NOT found <full class name> for <searcher's name>!".
template <class T>
T* Single(T* result, bool canBeNull, const GameObject& searcher) {
    if (!result && !canBeNull) throw Error("Single NOT found " + TypeName<T>() + " for " + searcher.Name() + "!");
    return result;
}

/// The result of a plural lookup; only a missing array (nullopt) counts as missing, an empty one
/// is a valid result. With `canBeNull` false a missing one raises "Many NOT found <class> for <name>!".
/// The engine's own lookups always yield an array, so through them this never raises.
template <class T>
std::vector<T*> Many(std::optional<std::vector<T*>> result, bool canBeNull, const GameObject& searcher) {
    if (!result) {
        if (!canBeNull) throw Error("Many NOT found " + TypeName<T>() + " for " + searcher.Name() + "!");
        return {};
    }
    return std::move(*result);
}

template <class T> T* Get(const GameObject& from) { return from.GetComponent<T>(); }
template <class T> std::vector<T*> Gets(const GameObject& from) { return from.GetComponents<T>(); }
template <class T> T* ChildrenGet(const GameObject& from) { return from.GetComponentInChildren<T>(); }
template <class T> std::vector<T*> ChildrenGets(const GameObject& from) { return from.GetComponentsInChildren<T>(); }
template <class T> T* ParentGet(const GameObject& from) { return from.GetComponentInParent<T>(); }
template <class T> std::vector<T*> ParentGets(const GameObject& from) { return from.GetComponentsInParent<T>(); }
/// Scene-wide: the first T on an active object of `scene`, in creation order.
template <class T> T* Find(const Scene& scene) { return scene.FindObjectOfType<T>(); }
template <class T> std::vector<T*> Finds(const Scene& scene) { return scene.FindObjectsOfType<T>(); }

/// A found component as the Object its liveness is tracked by; T may be an interface such as ILazy.
template <class T>
Object* AsObject(T* found) {
    if constexpr (std::is_base_of_v<Object, T>)
        return found;
    else
        return dynamic_cast<Object*>(found);
}

} // namespace vesk::lookup
