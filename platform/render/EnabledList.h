#pragma once

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"

namespace vesk {

class Scene;

/// The components of type T that are switched on, in the order they were switched on. Renderer
/// components list themselves here so that drawing a frame walks them without searching the scene.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& Items() { return Storage(); }
    /// Adds `item` unless it is listed already.
    static void Add(T* item) {
        auto& v = Storage();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void Remove(T* item) { std::erase(Storage(), item); }
    /// The first listed item in `scene`, or nullptr.
    static T* FirstIn(const Scene& scene) {
        for (T* item : Storage())
            if (&item->GetGameObject().GetScene() == &scene) return item;
        return nullptr;
    }

private:
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace vesk
