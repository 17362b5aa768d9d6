#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

/// Owns the objects of one loaded scene (or, when not running, the templates of prefabs) and runs
/// their lifecycle passes for the frame loop.
class Scene {
public:
    /// A running scene wakes its objects; a template scene never does. `services` (null: none, a
    /// bare scene) is what its components reach of the engine; it must outlive the scene.
    Scene(std::string name, std::string path, bool running = true, const SceneServices* services = nullptr);
    /// Frees every object without hooks: a running scene is unloaded through DestroyAll first.
    ~Scene();
    /// Not copyable: its objects point back at it.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene's name; for a loaded scene its file name without folder and extension ("Level_1").
    const std::string& Name() const { return name_; }
    /// The scene file below the asset folder ("scenes/Level_1.json"); empty for scenes built in code.
    const std::string& Path() const { return path_; }
    /// Wakes and updates its objects; false for the scene that holds prefab templates.
    bool IsRunning() const { return running_; }
    /// Unique per scene made in this process (increasing), so a cache can tell a new scene from a
    /// freed one at the same address.
    std::uint64_t Serial() const { return serial_; }
    /// The engine's services for this scene; every pointer is null in a scene made without them.
    const SceneServices& Services() const { return *services_; }

    /// Creates an empty active object under `parent` (null: at the root); it wakes at once unless
    /// activation is suspended. Throws Error when `parent` belongs to another scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// The objects without a parent that are not being destroyed, in creation order (a new vector).
    std::vector<GameObject*> RootObjects() const;
    /// Every object in creation order, active or not; a slot freed during the frame stays null
    /// until the frame's end compacts the list, so callers skip nulls.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    /// The first active object with that name, or at that "/"-separated path from a root; nullptr
    /// when none. Scans every object: look up once, not every frame.
    GameObject* Find(std::string_view nameOrPath) const;

    /// The first T (enabled or not) on an active object, in creation order, or nullptr; scans every object.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (o && o->ActiveInHierarchy() && !o->destroying_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// Appends every T (enabled or not) on an active object to `out`, in creation order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (const auto& o : objects_)
            if (o && o->ActiveInHierarchy() && !o->destroying_) o->GetComponents(out);
    }
    /// Every T (enabled or not) on an active object, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        FindObjectsOfType(out);
        return out;
    }

    /// Destroys an object (with its children) or a component at the end of the frame, or at the end
    /// of the first frame once `delaySeconds` of game time have passed. A target of another scene
    /// goes to that scene. Throws Error for a Transform or an object that is neither.
    void Destroy(Object& target, float delaySeconds = 0.0f);
    /// Destroys at once: switch-off and destroy hooks run and the target is freed before it
    /// returns. Throws as Destroy does.
    void DestroyImmediate(Object& target);

    /// Deep copy of `original` (a prefab template or a live object) into this scene, with
    /// references inside the copied hierarchy remapped to the copies. World placement given. The
    /// copy wakes before this returns (unless activation is suspended or the scene does not run).
    /// Throws Error when a component of the original is not registered (so cannot be copied).
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Copy keeping the original's local placement, under `parent` (or at the root); otherwise as above.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Loading: objects created while suspended do not wake until ResumeActivation. Calls nest.
    void SuspendActivation() { ++suspended_; }
    /// Ends a suspension; at the outermost one every root created meanwhile wakes, parent first.
    void ResumeActivation();
    /// Frees an object tree that never woke (a load that failed), without hooks. Nothing else is
    /// destroyed: a running scene compacts its lists at the frame's end, one that never runs at once.
    void Discard(GameObject& root);

    // Frame loop passes.
    /// Start of every component queued since the last pass, and of those switched on by a Start.
    void RunPendingStarts();
    // Each pass below calls only components whose class overrides its hook: Component's defaults
    // do nothing, so skipping them changes nothing. A component made other than by AddComponent<T>
    // or the type registry's factory counts as overriding every hook.
    /// FixedUpdate of every started component that is on, in the order added; components added
    /// during a pass wait for the next one (as for the other update passes).
    void RunFixedUpdate();
    /// Update of every started component that is on, in the order added.
    void RunUpdate();
    /// LateUpdate of every started component that is on, in the order added.
    void RunLateUpdate();
    /// Destroys what is due at `gameTime` (seconds of game time), running the hooks; destroys those
    /// hooks ask for go in the same pass. Compacts the lists.
    void FlushDestroys(double gameTime);
    /// Switch-off and destroy hooks for every object, then frees them (a scene unload).
    void DestroyAll();
    /// OnApplicationQuit of every started component that is on.
    void RunApplicationQuit();

    /// Called by components when they turn on before their first Start.
    void QueueStart(Component& c);
    /// Updates the cached active-in-hierarchy flags under `root` and syncs every component (their
    /// hooks run now); does nothing while activation is suspended.
    void PropagateActivation(GameObject& root);

    /// The state facility T keeps for this scene (its render world, say), default-made on first use
    /// and freed with the scene after its objects, so components can leave it as they go.
    template <class T>
    T& Context() {
        if (T* found = FindContext<T>()) return *found;
        ContextSlot slot{ContextType<T>(), {new T(), [](void* p) { delete static_cast<T*>(p); }}};
        T& made = *static_cast<T*>(slot.state.get());
        contexts_.push_back(std::move(slot));
        return made;
    }
    /// The state of facility T for this scene, or nullptr while it has none.
    template <class T>
    T* FindContext() const {
        for (const ContextSlot& slot : contexts_)
            if (slot.type == ContextType<T>()) return static_cast<T*>(slot.state.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    struct ContextSlot {
        const void* type;
        std::unique_ptr<void, void (*)(void*)> state;
    };
    // One address per type, the same in every file, to tell the contexts apart without RTTI.
    template <class T>
    static const void* ContextType() {
        static constexpr char tag = 0;
        return &tag;
    }

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void Register(GameObject& o);
    void RegisterComponent(Component& c);
    /// Brings the run bits of `c`'s update slot in line with its flags (on and started, slot live)
    /// and the hooks its class overrides; called whenever one of the flags changes.
    void SyncRunning(const Component& c);
    /// Empties an update slot (its component is destroyed) and clears its run bits.
    void FreeUpdateSlot(int slot);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void FreeTree(GameObject& o);
    /// Drops the slots freed since the last compaction and renumbers the rest.
    void Compact();
    void MarkDestroying(GameObject& o);
    void RefreshFlags(GameObject& o);
    void CollectComponents(GameObject& o, std::vector<Ref<Component>>& out);
    /// Syncs every component under `roots`, parent first, in order.
    void SyncTrees(std::span<GameObject* const> roots);
    template <class F>
    void EachUpdatable(FramePass pass, F&& f);
    /// Copies `original` without waking it, lets `place` position the copy, then wakes it.
    GameObject& CopyAndPlace(const GameObject& original, const std::function<void(Transform&)>& place);
    GameObject& CopyTree(const GameObject& src, Transform* parent, RemapTable& table,
                         std::vector<std::pair<const Component*, Component*>>& pairs);

    std::string name_;
    std::string path_;
    bool running_;
    std::uint64_t serial_;
    const SceneServices* services_;
    int suspended_ = 0;
    std::vector<GameObject*> suspendedRoots_;
    std::vector<ContextSlot> contexts_; // declared before the objects, so freed after them
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order; freed slots are null until compaction
    std::vector<Component*> updatables_;               // creation order; null where destroyed
    // Per pass, one bit per slot of updatables_: set while that component is on and started and its
    // class overrides the pass's hook, so each pass steps over the components of inactive objects
    // and those with nothing to do without touching them.
    std::array<std::vector<std::uint64_t>, kFramePassCount> runBits_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBuffer_;
    std::vector<PendingDestroy> destroys_;
    // One buffer per nesting depth of propagation; a deque so that deeper ones never move shallower ones.
    std::deque<std::vector<Ref<Component>>> scratch_;
    int scratchDepth_ = 0;
    bool needsCompaction_ = false;
};

/// Scene::Destroy on the target's own scene; throws Error for a Transform or an object that is neither.
void Destroy(Object& target, float delaySeconds = 0.0f);
/// Scene::DestroyImmediate on the target's own scene; throws as Destroy does.
void DestroyImmediate(Object& target);

} // namespace vesk
