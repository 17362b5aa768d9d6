#pragma once

#include "core/SmartScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// Which contacts a one-shot interactor reacts to.
enum class InteractionType { Trigger = 0, Collision = 1, Both = 2 };

/// Reacts to the first suitable object that touches it, by trigger entry or collision begin, once
/// in its life. Its object must carry a rigid body for contacts to reach it.
class OnceObjectInteractorBase : public SmartScript {
public:
    /// Set by the one reaction; never cleared.
    bool isObjectInside = false;

    /// Which contacts count; Both unless a subclass says otherwise.
    virtual InteractionType GetInteractionType() const { return InteractionType::Both; }

    void OnCollisionEnter(const Collision& collision) override {
        const InteractionType type = GetInteractionType();
        if (type == InteractionType::Trigger) return;
        if (GameObject* other = collision.gameObject.Get()) CheckInteraction(*other);
    }
    void OnTriggerEnter(Collider& other) override {
        const InteractionType type = GetInteractionType();
        if (type == InteractionType::Collision) return;
        CheckInteraction(other.GetGameObject());
    }

protected:
    /// Decides whether `other` is the one to react to, and reacts.
    virtual void CheckInteraction(GameObject& other) = 0;
};

/// A one-shot interactor for objects carrying a T: others pass by without using up the shot.
template <class T>
class OnceObjectInteractor : public OnceObjectInteractorBase {
protected:
    /// Further condition on the object; true unless a subclass says otherwise.
    virtual bool CanInteract(GameObject& /*other*/) { return true; }
    /// The one reaction, with the touching object's T.
    virtual void OnInteract(T& target) = 0;

    void CheckInteraction(GameObject& other) final {
        T* target = other.GetComponent<T>();
        if (!target || isObjectInside || !CanInteract(other)) return;
        isObjectInside = true;
        OnInteract(*target);
    }
};

/// A one-shot interactor for any object that passes CanInteract.
class OnceMultiObjectInteractor : public OnceObjectInteractorBase {
protected:
    /// Whether `other` may use up the shot.
    virtual bool CanInteract(GameObject& other) = 0;
    /// The one reaction.
    virtual void OnInteract(GameObject& other) = 0;

    void CheckInteraction(GameObject& other) final {
        if (isObjectInside || !CanInteract(other)) return;
        isObjectInside = true;
        OnInteract(other);
    }
};

} // namespace vesk
