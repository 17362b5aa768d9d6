#pragma once

#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/engine/Engine.h"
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

/// The result of a plural lookup. Our lookups always yield an array (maybe empty), so this never
/// raises "Many NOT found ..."; it exists so that every plural form goes through one place.
template <class T>
std::vector<T*> Many(std::vector<T*> result, bool /*canBeNull*/, const GameObject& /*searcher*/) {
    return result;
}

template <class T> T* Get(const GameObject& from) { return from.GetComponent<T>(); }
template <class T> std::vector<T*> Gets(const GameObject& from) { return from.GetComponents<T>(); }
template <class T> T* ChildrenGet(const GameObject& from) { return from.GetComponentInChildren<T>(); }
template <class T> std::vector<T*> ChildrenGets(const GameObject& from) { return from.GetComponentsInChildren<T>(); }
template <class T> T* ParentGet(const GameObject& from) { return from.GetComponentInParent<T>(); }
template <class T> std::vector<T*> ParentGets(const GameObject& from) { return from.GetComponentsInParent<T>(); }
/// Scene-wide: the first T on an active object of the loaded scene, in creation order.
template <class T> T* Find() { return Engine::Get().ActiveScene().FindObjectOfType<T>(); }
template <class T> std::vector<T*> Finds() { return Engine::Get().ActiveScene().FindObjectsOfType<T>(); }

} // namespace vesk::lookup
