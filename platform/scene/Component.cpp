/*
 * Keeps a component's running state in line with its own switch and its object's state, and ties
 * its routines to that object. Changes to either flag lead to SyncActivation, which compares the
 * wanted state with on_ and calls the hooks for the difference. Routines go through the scheduler
 * found in the scene's services.
 */
#include "platform/scene/Component.h"

#include "platform/base/TypeName.h"
#include "platform/log/Log.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Guarded.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

#include <typeinfo>

namespace vesk {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

std::string Component::TypeLabel() const { return type_ ? type_->name : typeid(*this).name(); }

std::string Component::RoutineOwnerLabel() const { return TypeLabel() + " on '" + Name() + "'"; }

bool Component::IsDestroyPending() const { return destroyPending_ || gameObject_->destroyPending_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SyncActivation();
}

void Component::SyncActivation() {
    if (destroyed_) return;
    GameObject& go = *gameObject_;
    const bool objectOn = go.activeInHierarchy_ && !go.destroying_;
    if (objectOn && !awoken_) {
        // Set before the call, so that a nested sync from inside Awake does not run it again.
        awoken_ = true;
        go.transform_->MarkTreeChanged();
        CallGuarded(*this, "Awake", [this] { Awake(); });
    }
    // Read after Awake, which may have changed the flags: if it calls SetEnabled(false), OnEnable
    // is not run.
    const bool want = enabled_ && go.activeInHierarchy_ && !go.destroying_ && !destroyed_ && awoken_;
    if (want && !on_) {
        on_ = true;
        go.transform_->MarkTreeChanged();
        go.scene_->SyncRunning(*this);
        CallGuarded(*this, "OnEnable", [this] { OnEnable(); });
        // OnEnable may have switched the component off again, so on_ is checked once more before
        // Start is queued.
        if (!started_ && on_) go.scene_->QueueStart(*this);
    } else if (!want && on_) {
        on_ = false;
        go.transform_->MarkTreeChanged();
        go.scene_->SyncRunning(*this);
        CallGuarded(*this, "OnDisable", [this] { OnDisable(); });
    }
    // Routines stop with the object even when the component itself was already disabled.
    if (!objectOn && OwnsRoutines())
        if (Scheduler* routines = go.scene_->Services().routines) routines->StopOwnedBy(*this);
}

// The scheduler of the component's scene; a scene made without the engine's services has none.
static Scheduler& RoutinesOf(const GameObject& go) {
    Scheduler* routines = go.GetScene().Services().routines;
    if (!routines) throw Error("no engine is running");
    return *routines;
}

// Only the object's state matters, so a disabled component can start routines too.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy_ || gameObject_->destroying_)
        throw Error("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
    return RoutinesOf(*gameObject_).Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { RoutinesOf(*gameObject_).Stop(handle); }

void Component::StopAllCoroutines() {
    // With no routines owned, the scheduler is not looked up, so this does not throw in a scene
    // that has none.
    if (OwnsRoutines()) RoutinesOf(*gameObject_).StopOwnedBy(*this);
}

} // namespace vesk
