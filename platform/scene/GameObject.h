#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

class Scene;

/// A node of the scene graph: name, layer, own active flag, a transform and owned components.
/// Objects are created and owned by a `Scene`.
class GameObject final : public Object {
public:
    /// Frees the components, last added first, without hooks (the scene runs those before).
    ~GameObject() override;

    /// The object's name, not necessarily unique; Scene::Find and reference paths match it.
    const std::string& Name() const { return name_; }
    /// Renames the object; lookups by name or path see the new name from now on.
    void SetName(std::string name) { name_ = std::move(name); }
    /// Layer index, 0..31.
    int Layer() const { return layer_; }
    /// Moves the object to `layer`; throws Error outside 0..31.
    void SetLayer(int layer);

    /// The object's own active flag, whatever its ancestors'.
    bool ActiveSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's, in a running scene; false before the object wakes (a load
    /// in progress, a prefab template) and while it is being destroyed.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; the hooks of the affected components run at once (for an
    /// object created while the scene's activation is suspended, when it wakes).
    void SetActive(bool active);
    /// Destroy() without a delay was called on this object itself (a child of a pending object
    /// reads false); it goes at the frame's end.
    bool IsDestroyPending() const { return destroyPending_; }

    /// The object's transform, its first component; always there.
    Transform& GetTransform() const { return *transform_; }
    /// The scene that owns the object.
    Scene& GetScene() const { return *scene_; }

    /// Adds a component; on an active object its Awake and OnEnable run at once and its Start is
    /// queued. A type that was never registered works but cannot be copied by Instantiate.
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        Attach(std::move(owned), typeid(T), FrameHooksOf<T>());
        return raw;
    }
    /// Adds a component created by the type registry (the type's factory); throws Error when
    /// `type` is not a component type.
    Component* AddComponent(const ComponentType& type);

    /// Every attached component, the transform first, then in the order added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The first component that is a T (derived types count) and not yet destroyed, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    /// Appends every T of this object to `out` (not cleared), so a reused vector allocates nothing.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    /// Every T of this object, in the order added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// The first T on this object or a descendant, depth first in child order; inactive objects
    /// are skipped unless asked; nullptr when none.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first; inactive objects skipped unless asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this object, then its parent and so on upward; inactive objects are skipped
    /// unless asked; nullptr when none.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->Parent()) {
            const GameObject& o = t->GetGameObject();
            if (includeInactive || o.activeInHierarchy_)
                if (T* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    /// Every T on this object and its ancestors, nearest first; inactive objects skipped unless asked.
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Transform* t = transform_; t; t = t->Parent()) {
            const GameObject& o = t->GetGameObject();
            if (includeInactive || o.activeInHierarchy_) o.GetComponents(out);
        }
        return out;
    }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component, std::type_index type, FrameHooks hooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) GetComponents(out);
        for (Transform* child : transform_->Children()) child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
    int sceneSlot_ = -1; // index in the scene's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_; // [0] is the transform
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inactive) const { return gameObject_->GetComponentInChildren<T>(inactive); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inactive) const { return gameObject_->GetComponentsInChildren<T>(inactive); }
template <class T> T* Component::GetComponentInParent(bool inactive) const { return gameObject_->GetComponentInParent<T>(inactive); }
template <class T> std::vector<T*> Component::GetComponentsInParent(bool inactive) const { return gameObject_->GetComponentsInParent<T>(inactive); }

} // namespace vesk
