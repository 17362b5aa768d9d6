#pragma once

#include <string>
#include <vector>

#include "platform/routine/RoutineOwner.h"
#include "platform/scene/FrameHooks.h"

namespace vesk {

class GameObject;
class Transform;
class Scene;
class Routine;
struct RoutineHandle;
struct Collision;
class Collider;
struct RecordType;
/// A component's registered type (see TypeRegistry).
using ComponentType = RecordType;

/// A behaviour attached to one scene object. The engine calls the hooks below in the order the
/// frame loop defines; a hook that throws is logged with the component and object name and the
/// loop goes on.
class Component : public RoutineOwner {
public:
    /// A detached component; GameObject::AddComponent (or a scene file) attaches it.
    Component() = default;
    ~Component() override;

    /// The object the component is attached to.
    GameObject& GetGameObject() const { return *gameObject_; }
    /// The transform of the component's object.
    Transform& GetTransform() const;
    /// The name of this component's object.
    const std::string& Name() const;
    /// The registered type, or nullptr for a type that was never registered.
    const ComponentType* Type() const { return type_; }
    /// Registered name of the type, or its (mangled) C++ name when unregistered; for log lines.
    std::string TypeLabel() const;
    /// The type and object a failing routine's error names: "Player on 'Bike'".
    std::string RoutineOwnerLabel() const override;

    /// The component's own switch (true unless switched off), whatever its object's state.
    bool Enabled() const { return enabled_; }
    /// Switches the component; OnEnable or OnDisable runs at once when that changes whether it is on.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy (its OnEnable has run).
    bool IsActiveAndEnabled() const { return on_; }
    /// Destroy() without a delay was called on this component or on its own object (not an
    /// ancestor); it takes effect at the frame's end.
    bool IsDestroyPending() const;

    /// The first live component of type T on this component's object, or nullptr.
    template <class T> T* GetComponent() const;
    /// Every live component of type T on this component's object, in the order added.
    template <class T> std::vector<T*> GetComponents() const;
    /// The first T on this object or a descendant, depth first; inactive objects skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth first; inactive objects skipped unless asked.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first T on this object or an ancestor, nearest first; inactive objects skipped unless asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    /// Every T on this object and its ancestors, nearest first; inactive objects skipped unless asked.
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    /// Starts a routine owned by this component; it runs at once up to its first wait. Routines
    /// stop when the object is switched off or destroyed, or the component is destroyed (not when
    /// it is merely disabled). Throws Error when the object is inactive; needs a running engine.
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops one routine; an empty or ended handle does nothing. Stopping the routine that is
    /// running now takes effect at its next wait.
    void StopCoroutine(RoutineHandle handle);
    /// Stops every routine this component started.
    void StopAllCoroutines();

    // Lifecycle hooks. Awake runs once when the object is first active; OnEnable/OnDisable when
    // the component becomes (in)active; Start once before its first Update.
    /// Once, when the component first sits on an active object of a running scene (at once when
    /// added to one), even if the component is disabled.
    virtual void Awake() {}
    /// Each time the component turns on (enabled, on an active object), after Awake.
    virtual void OnEnable() {}
    /// Once, before its first FixedUpdate or Update: in the frame's next start pass, if still on.
    virtual void Start() {}
    /// Every frame after the fixed steps, while on; components added during the pass wait a frame.
    virtual void Update() {}
    /// Every fixed step while on (none, one or several a frame), before the physics step.
    virtual void FixedUpdate() {}
    /// Every frame after Update, the routine pass and the tweens, while on.
    virtual void LateUpdate() {}
    /// Each time the component turns off: disabled, its object switched off, or destroyed.
    virtual void OnDisable() {}
    /// Once when the component or its object is destroyed, after OnDisable; only if Awake ran.
    virtual void OnDestroy() {}
    /// After a physics step, when the given collider and a trigger of this object (or of its body)
    /// start to overlap; sent to every component of the object, enabled or not.
    virtual void OnTriggerEnter(Collider&) {}
    /// After a physics step, when that overlap ends; sent like OnTriggerEnter.
    virtual void OnTriggerExit(Collider&) {}
    /// After a physics step, when a collider of this object (or its body) first touches another.
    virtual void OnCollisionEnter(const Collision&) {}
    /// When the game quits, to every started component that is on in the active scene.
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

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
    FrameHooks frameHooks_ = kAllFrameHooks; // the passes that call it: those its class overrides
};

} // namespace vesk
