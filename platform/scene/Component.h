#pragma once

#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace vesk {

class GameObject;
class Transform;
class Scene;
class Routine;
struct RoutineHandle;
struct Collision;
class Collider;
struct RecordType;
using ComponentType = RecordType;

/// A behaviour attached to one scene object. The engine calls the hooks below in the order the
/// frame loop defines; a hook that throws is logged with the component and object name and the
/// loop goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    /// The name of this component's object.
    const std::string& Name() const;
    /// The registered type, or nullptr for a type that was never registered.
    const ComponentType* Type() const { return type_; }
    /// Registered name of the type, or its C++ name when unregistered.
    std::string TypeLabel() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy (its OnEnable has run).
    bool IsActiveAndEnabled() const { return on_; }
    /// Destroy() was called on this component or its object and takes effect at the frame's end.
    bool IsDestroyPending() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    /// Starts a routine owned by this component; it runs at once up to its first wait. Routines
    /// stop when the object is switched off or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle hooks. Awake runs once when the object is first active; OnEnable/OnDisable when
    // the component becomes (in)active; Start once before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Scheduler;

    // Brings OnEnable/OnDisable (and the first Awake) in line with the current flags.
    void SyncActivation();

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;   // index in the scene's update list
    int routineCount_ = 0;  // routines owned, so switch-off skips the scan when there are none
};

} // namespace vesk
