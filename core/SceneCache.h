#pragma once

#include <cstdint>

#include "platform/base/Object.h"
#include "platform/scene/Scene.h"

namespace vesk {

/// One component found once per scene: kept while it lives and while the scene asked about is the
/// one it was found in. Scenes are told apart by Scene::Serial, so a new scene made at the address
/// of the old one is not mistaken for it. A search that found nothing is repeated at the next call.
template <class T>
class SceneCache {
public:
    /// The cached T of `scene`, or else what `find()` returns, kept for the next call.
    template <class Find>
    T* Get(const Scene& scene, Find&& find) {
        if (serial_ != scene.Serial() || !cached_) {
            cached_ = Ref<T>(find());
            serial_ = scene.Serial();
        }
        return cached_.Get();
    }

private:
    Ref<T> cached_;
    std::uint64_t serial_ = 0;
};

} // namespace vesk
