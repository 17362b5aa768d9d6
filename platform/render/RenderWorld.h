#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Error.h"

namespace vesk {

class Camera;
class Canvas;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderEnvironment;
class Scene;
class SpriteRenderer;
enum class MeshShape;

/// What one scene gives the renderer to draw: its switched-on cameras, lights, mesh renderers,
/// sprites, particle systems, render environments and canvases, each in the order they were switched on.
/// Components join the world of their own scene as they switch on and leave it as they switch off
/// or are freed, so drawing a frame walks these lists without searching the scene. It also keeps
/// the generated meshes its mesh renderers share. The scene owns its world (made on first use) and
/// frees it after its objects.
class RenderWorld {
public:
    /// Meshes shared by the renderers that ask with the same key, kept while one of them uses it.
    template <class Key>
    class MeshCache {
    public:
        /// The mesh of `key`, made by `make()` when nobody holds one. When `make()` throws, the
        /// key's error is kept: later calls throw Error with the same text and build nothing, so
        /// that ten renderers with one bad shape pay for it once.
        template <class Make>
        std::shared_ptr<const Mesh> Get(const Key& key, Make&& make) {
            if (auto failed = failures_.find(key); failed != failures_.end()) throw Error(failed->second);
            if (auto found = entries_.find(key); found != entries_.end())
                if (auto mesh = found->second.lock()) return mesh;
            try {
                auto mesh = std::make_shared<const Mesh>(make());
                entries_[key] = mesh;
                return mesh;
            } catch (const std::exception& e) {
                failures_[key] = e.what();
                throw;
            }
        }

    private:
        std::map<Key, std::weak_ptr<const Mesh>> entries_;
        std::map<Key, std::string> failures_;
    };


    /// The world of `scene`, made on first use.
    static RenderWorld& Of(Scene& scene);
    /// The world of `scene`, or nullptr while nothing of it ever switched on.
    static RenderWorld* Find(const Scene& scene);

    /// The switched-on components of type T (one of the seven above), in switching-on order.
    template <class T>
    const std::vector<T*>& Enabled() const {
        return ListOf<T>(*this);
    }
    /// The first switched-on T, or nullptr.
    template <class T>
    T* First() const {
        const std::vector<T*>& items = Enabled<T>();
        return items.empty() ? nullptr : items.front();
    }
    /// Lists `item` unless it is listed already; called as it switches on.
    template <class T>
    void Add(T& item) {
        std::vector<T*>& items = ListOf<T>(*this);
        if (std::find(items.begin(), items.end(), &item) == items.end()) items.push_back(&item);
    }
    /// Drops `item`; called as it switches off or is freed.
    template <class T>
    void Remove(T& item) {
        std::erase(ListOf<T>(*this), &item);
    }

    /// Unit meshes by shape and segment count (0 for shapes without segments), scaled per renderer.
    MeshCache<std::pair<MeshShape, int>>& UnitMeshes() { return unitMeshes_; }
    /// Capsules by radius, height and segment count.
    MeshCache<std::tuple<float, float, int>>& Capsules() { return capsules_; }

private:
    // The list of T in `self`, const when `self` is.
    template <class T, class Self>
    static auto& ListOf(Self& self) {
        if constexpr (std::is_same_v<T, Camera>) return self.cameras_;
        else if constexpr (std::is_same_v<T, Light>) return self.lights_;
        else if constexpr (std::is_same_v<T, MeshRenderer>) return self.meshRenderers_;
        else if constexpr (std::is_same_v<T, ParticleSystem>) return self.particleSystems_;
        else if constexpr (std::is_same_v<T, SpriteRenderer>) return self.sprites_;
        else if constexpr (std::is_same_v<T, RenderEnvironment>) return self.environments_;
        else {
            static_assert(std::is_same_v<T, Canvas>, "a render world lists only the drawn component types");
            return self.canvases_;
        }
    }

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<RenderEnvironment*> environments_;
    std::vector<Canvas*> canvases_;
    MeshCache<std::pair<MeshShape, int>> unitMeshes_;
    MeshCache<std::tuple<float, float, int>> capsules_;
};

/// Lists `item` in the world of its own scene; for a component's OnEnable.
template <class T>
void JoinRenderWorld(T& item) {
    RenderWorld::Of(item.GetGameObject().GetScene()).Add(item);
}
/// Drops `item` from the world of its own scene, if that has one; for OnDisable and the destructor.
template <class T>
void LeaveRenderWorld(T& item) {
    if (RenderWorld* world = RenderWorld::Find(item.GetGameObject().GetScene())) world->Remove(item);
}

} // namespace vesk
