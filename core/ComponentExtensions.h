#pragma once

#include <unordered_map>

#include "core/Lookup.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// GetComponent with one class-wide cache per component class, keyed by scene object. Only found
/// components are stored; a stored one answers only while it is alive, otherwise the object is
/// asked again and the entry replaced. A live component's object is alive too, so an entry left by
/// a destroyed object is never handed to a new object at the same address. Entries are never removed.
struct ComponentExtensions {
    /// The first T on `object`, cached; sets `component` and returns whether a live one was found.
    template <class T>
    static bool TryGetComponentCached(const GameObject& object, T*& component) {
        component = GetComponentCached<T>(object);
        return component != nullptr;
    }
    /// The same on the component's object.
    template <class T>
    static bool TryGetComponentCached(const Component& on, T*& component) {
        return TryGetComponentCached<T>(on.GetGameObject(), component);
    }

    /// The first T on `object`, cached; nullptr when it has none.
    template <class T>
    static T* GetComponentCached(const GameObject& object) {
        auto& cache = Cache<T>();
        if (auto it = cache.find(&object); it != cache.end() && it->second.alive) return it->second.typed;
        T* found = object.GetComponent<T>();
        if (found) cache[&object] = EntryOf<T>{Ref<Object>(lookup::AsObject(found)), found};
        return found;
    }
    /// The same on the component's object.
    template <class T>
    static T* GetComponentCached(const Component& on) {
        return GetComponentCached<T>(on.GetGameObject());
    }

private:
    template <class T>
    struct EntryOf {
        Ref<Object> alive;
        T* typed = nullptr;
    };

    template <class T>
    static std::unordered_map<const GameObject*, EntryOf<T>>& Cache() {
        static std::unordered_map<const GameObject*, EntryOf<T>> cache;
        return cache;
    }
};

} // namespace vesk
