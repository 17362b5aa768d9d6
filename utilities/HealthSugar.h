#pragma once

namespace vesk {

class GameObject;
class Health;

/// Delayed kills that go through an object's Health when it has one, so that the death runs its
/// events, effects and fade-out, and fall back to the scene's delayed destruction otherwise.
struct HealthSugar {
    /// The Health on `target`; with `checkHierarchy`, when it has none, the first one in its
    /// active children, then in its active parents. nullptr when there is none.
    static Health* FindHealth(GameObject& target, bool checkHierarchy);
    /// With a Health found (FindHealth): `delay` real seconds later (the time scale is ignored)
    /// applies damage equal to its MaxPoints from `killer` (may be missing). Without one: destroys
    /// `target` after `delay` seconds of game time. A failing kill is logged, naming the object.
    static void Kill(GameObject& target, GameObject* killer, float delay, bool checkHierarchy);
    /// Kill with `target` as its own killer.
    static void KillSelf(GameObject& target, float delay, bool checkHierarchy);
};

} // namespace vesk
