#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Lookup.h"
#include "platform/base/InlineCallback.h"
#include "platform/base/Error.h"
#include "platform/base/TypeName.h"
#include "platform/math/LayerMask.h"
#include "platform/physics/Collision.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"
#include "utilities/Presence.h"

namespace vesk {

namespace sugar {
/// The scene object of a component or object argument; nullptr for a missing one.
inline GameObject* ObjectOf(GameObject* o) { return o; }
inline GameObject* ObjectOf(GameObject& o) { return &o; }
inline const GameObject* ObjectOf(const GameObject* o) { return o; }
inline const GameObject* ObjectOf(const GameObject& o) { return &o; }
inline GameObject* ObjectOf(const Component* c) { return c ? &c->GetGameObject() : nullptr; }
inline GameObject* ObjectOf(const Component& c) { return &c.GetGameObject(); }
template <class U>
auto ObjectOf(const Ref<U>& r) { return ObjectOf(r.Get()); }

/// A component or scene object, as a reference, pointer or Ref.
template <class F>
concept SceneArg = requires(const F& f) { ObjectOf(f); };

/// Exactly a bool, so that On(o, 2) picks the delay overload instead of converting 2 to a flag.
template <class B>
concept Flag = std::same_as<B, bool>;
} // namespace sugar

/// Free-standing helpers for components: lookups from any component or object, activation with
/// optional real-time delay, delayed calls and waits, layers, type tests and null guards.
struct GameplaySugar {
    // Lookups. `from` names the searching object in errors (a missing `from` raises
    // MissingArgumentError("from")); `canBeNull` false makes a missing singular result raise
    // "Single NOT found <class> for <object>!". Plural forms always return an array, maybe empty.

    /// lookup::Single: the result, or the "Single NOT found ..." error when missing and required.
    template <class T>
    static T* Single(T* result, bool canBeNull, const GameObject& searcher) {
        return lookup::Single(result, canBeNull, searcher);
    }
    /// lookup::Many: the results of a plural lookup; only a missing array (nullopt) is missing,
    /// and with `canBeNull` false raises "Many NOT found <class> for <object>!".
    template <class T>
    static std::vector<T*> Many(std::optional<std::vector<T*>> result, bool canBeNull, const GameObject& searcher) {
        return lookup::Many<T>(std::move(result), canBeNull, searcher);
    }

    /// The T on `from`'s own object.
    template <class T, sugar::SceneArg From>
    static T* Get(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Single(lookup::Get<T>(o), canBeNull, o);
    }
    template <class T, sugar::SceneArg From>
    static std::vector<T*> Gets(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Many<T>(lookup::Gets<T>(o), canBeNull, o);
    }
    /// The first T on `from`'s object or its active descendants, depth first.
    template <class T, sugar::SceneArg From>
    static T* ChildrenGet(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Single(lookup::ChildrenGet<T>(o), canBeNull, o);
    }
    template <class T, sugar::SceneArg From>
    static std::vector<T*> ChildrenGets(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Many<T>(lookup::ChildrenGets<T>(o), canBeNull, o);
    }
    /// The first T on `from`'s object or its active ancestors, nearest first.
    template <class T, sugar::SceneArg From>
    static T* ParentGet(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Single(lookup::ParentGet<T>(o), canBeNull, o);
    }
    template <class T, sugar::SceneArg From>
    static std::vector<T*> ParentGets(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Many<T>(lookup::ParentGets<T>(o), canBeNull, o);
    }
    /// The first T on an active object of the scene of `from`, which also names the searcher.
    template <class T, sugar::SceneArg From>
    static T* Find(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Single(lookup::Find<T>(o.GetScene()), canBeNull, o);
    }
    template <class T, sugar::SceneArg From>
    static std::vector<T*> Finds(const From& from, bool canBeNull = true) {
        const GameObject& o = Searcher(from);
        return Many<T>(lookup::Finds<T>(o.GetScene()), canBeNull, o);
    }

    /// The plural lookups, then `action` on each result in order; returns the results.
    template <class T, sugar::SceneArg From, std::invocable<T*> Action>
    static std::vector<T*> Gets(const From& from, Action&& action, bool canBeNull = true) {
        return Each(Gets<T>(from, canBeNull), action);
    }
    template <class T, sugar::SceneArg From, std::invocable<T*> Action>
    static std::vector<T*> ChildrenGets(const From& from, Action&& action, bool canBeNull = true) {
        return Each(ChildrenGets<T>(from, canBeNull), action);
    }
    template <class T, sugar::SceneArg From, std::invocable<T*> Action>
    static std::vector<T*> ParentGets(const From& from, Action&& action, bool canBeNull = true) {
        return Each(ParentGets<T>(from, canBeNull), action);
    }
    template <class T, sugar::SceneArg From, std::invocable<T*> Action>
    static std::vector<T*> Finds(const From& from, Action&& action, bool canBeNull = true) {
        return Each(Finds<T>(from, canBeNull), action);
    }

    /// The T on the transform's own object, else on its parent's, and so on upward, whether the
    /// objects are active or not; nullptr when no ancestor has one.
    template <class T>
    static T* ParentGetRecursive(const Transform& transform) {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
        return nullptr;
    }

    /// Whether that very object carries a T; false for a missing object.
    template <class T, sugar::SceneArg X>
    static bool Is(const X& x) {
        const GameObject* o = sugar::ObjectOf(x);
        return o && o->GetComponent<T>() != nullptr;
    }

    /// The T on the object of the collision's other body (its rigidbody's object, else its
    /// collider's); nullptr when there is none or the object is gone. Never raises.
    template <class T>
    static T* Get(const Collision& collision) {
        const GameObject* o = collision.gameObject.Get();
        return o ? lookup::Get<T>(*o) : nullptr;
    }
    /// Whether the object of the collision's other body carries a T.
    template <class T>
    static bool Is(const Collision& collision) { return Get<T>(collision) != nullptr; }
    /// Calls `action` with the T on the object of the collision's other body, when there is one.
    template <class T, class Action>
    static void IfCanGet(const Collision& collision, Action&& action) { CallIfFound(Get<T>(collision), action); }

    /// Calls `action` with the T on `from`'s object, when there is one (a missing `from` or
    /// action does nothing).
    template <class T, sugar::SceneArg From, class Action>
    static void IfCanGet(const From& from, Action&& action) {
        if (const GameObject* o = sugar::ObjectOf(from)) CallIfFound(lookup::Get<T>(*o), action);
    }
    /// The same with the children lookup.
    template <class T, sugar::SceneArg From, class Action>
    static void IfCanChildrenGet(const From& from, Action&& action) {
        if (const GameObject* o = sugar::ObjectOf(from)) CallIfFound(lookup::ChildrenGet<T>(*o), action);
    }
    /// The same with the scene-wide find.
    template <class T, sugar::SceneArg From, class Action>
    static void IfCanFind(const From& from, Action&& action) {
        CallIfFound(lookup::Find<T>(Searcher(from).GetScene()), action);
    }

    /// Calls `action` with `x` when `x` is missing (see IsPresent); a missing action does nothing.
    template <class X, class Action>
    static void IfNull(const X& x, Action&& action) {
        if (!IsPresent(x) && IsPresent(action)) std::invoke(action, x);
    }
    /// Calls `action` with `x` when `x` is present; a missing action does nothing.
    template <class X, class Action>
    static void IfNotNull(const X& x, Action&& action) {
        if (IsPresent(x) && IsPresent(action)) std::invoke(action, x);
    }

    /// `x`; when it is missing, logs "<full class name> not found!" and returns nullptr.
    template <class T>
    static T* NotNull(T* x) {
        if (!x) ReportMissing(TypeName<std::remove_cv_t<T>>(), nullptr);
        return x;
    }
    /// `x`; when it is missing, logs "<full class name> not found for <owner's name>!" (or
    /// "... not found!" for a missing owner) and returns nullptr. Never raises.
    template <class T, sugar::SceneArg Owner>
    static T* NotNull(T* x, const Owner& owner) {
        if (!x) ReportMissing(TypeName<std::remove_cv_t<T>>(), sugar::ObjectOf(owner));
        return x;
    }
    template <class T, class... Owner>
    static T* NotNull(const Ref<T>& x, const Owner&... owner) { return NotNull(x.Get(), owner...); }
    /// NotNull under the name that marks a required reference.
    template <class X, class... Owner>
    static auto Important(const X& x, const Owner&... owner) { return NotNull(x, owner...); }

    // Activation. "After" delays run on real time (the time scale is ignored).

    /// True for a present object; false for a missing one when `canBeNull`; otherwise raises
    /// MissingArgumentError("gameObject").
    static bool IsObjectValid(const GameObject* gameObject, bool canBeNull);
    /// Activates / deactivates the object when IsObjectValid.
    template <sugar::Flag B = bool>
    static void On(GameObject* gameObject, B canBeNull = true) { SetActive(gameObject, true, canBeNull); }
    template <sugar::Flag B = bool>
    static void Off(GameObject* gameObject, B canBeNull = true) { SetActive(gameObject, false, canBeNull); }
    /// The same for the transform's object; a missing transform does nothing.
    static void On(Transform* transform) { On(sugar::ObjectOf(transform)); }
    static void Off(Transform* transform) { Off(sugar::ObjectOf(transform)); }
    /// Checks the object now; when valid, activates / deactivates it `after` real seconds later,
    /// checking it again then with the same `canBeNull` (an error then is logged).
    static void On(GameObject* gameObject, float after, bool canBeNull = true) {
        SetActiveAfter(gameObject, true, after, canBeNull);
    }
    static void Off(GameObject* gameObject, float after, bool canBeNull = true) {
        SetActiveAfter(gameObject, false, after, canBeNull);
    }
    /// Deactivates, then at once activates the object, so its disable and enable hooks both run.
    template <sugar::Flag B = bool>
    static void Reactivate(GameObject* gameObject, B canBeNull = true) { ReactivateNow(gameObject, canBeNull); }
    /// Deactivates the object now and activates it `delay` real seconds later.
    static void Reactivate(GameObject* gameObject, float delay, bool canBeNull = true);
    /// Inverts the object's own active flag.
    static void SwitchActivity(GameObject* gameObject, bool canBeNull = true);
    /// Detaches the object from its parent keeping its world placement, then activates it; a
    /// missing object does nothing.
    static void DeattachOn(GameObject* gameObject);
    static void DeattachOn(Transform* transform) { DeattachOn(sugar::ObjectOf(transform)); }
    /// On / Off for each object or transform (pointers or Refs) of a sequence; missing ones skipped.
    template <class Range>
    static void OnAll(const Range& items) {
        for (const auto& item : items) On(sugar::ObjectOf(item));
    }
    template <class Range>
    static void OffAll(const Range& items) {
        for (const auto& item : items) Off(sugar::ObjectOf(item));
    }
    /// Play() on each animation of `animations` (pointers or Refs to anything with a Play(), the
    /// framework's animations above all); missing entries are skipped.
    template <class Range>
    static void PlayAll(const Range& animations) {
        for (const auto& animation : animations)
            if (animation) animation->Play();
    }

    // Timing and layers.

    /// Calls `action` once after `delay` real seconds, on the tweens of `services`; a missing
    /// action does nothing. An error the action raises is logged. The handle can kill the call.
    static Tween AfterCall(const SceneServices& services, float delay, InlineCallback action);
    /// Awaitable in a routine: `f` seconds of scaled game time (slow motion stretches it).
    static WaitSeconds Seconds(float f) { return WaitSeconds{f}; }
    /// Gives the tween the in-out sine ease; returns it.
    static Tween SineEase(Tween tween) {
        tween.SetEase(Ease::InOutSine);
        return tween;
    }
    /// The index of the mask's highest set bit (a one-layer mask's layer); -1 for an empty mask
    /// or one with bit 31 set.
    static constexpr int ToLayer(LayerMask mask) {
        if (mask.value == 0 || (mask.value & 0x80000000u) != 0) return -1;
        return std::bit_width(mask.value) - 1;
    }
    /// Sets the layer (0..31) of the object and, depth first, of all its descendants; a missing
    /// object does nothing, a bad layer raises before anything changes.
    static void SetLayerRecursively(GameObject* gameObject, int layer);

private:
    template <sugar::SceneArg From>
    static const GameObject& Searcher(const From& from) {
        const GameObject* o = sugar::ObjectOf(from);
        if (!o) throw MissingArgumentError("from");
        return *o;
    }
    template <class T, class Action>
    static std::vector<T*> Each(std::vector<T*> results, Action& action) {
        for (T* r : results) std::invoke(action, r);
        return results;
    }
    template <class T, class Action>
    static void CallIfFound(T* found, Action& action) {
        if (found && IsPresent(action)) std::invoke(action, found);
    }
    static void ReportMissing(const std::string& typeName, const GameObject* owner);
    static void SetActive(GameObject* gameObject, bool active, bool canBeNull);
    static void ReactivateNow(GameObject* gameObject, bool canBeNull);
    static void SetActiveAfter(GameObject* gameObject, bool active, float after, bool canBeNull);
};

} // namespace vesk
