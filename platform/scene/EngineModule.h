#pragma once

namespace vesk {

class Scene;
struct SceneServices;

/// A facility plugged into the frame loop (input, physics, rendering): the engine calls these at
/// their places in the frame. Every hook is optional.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// The engine took the module; `services` are what its scenes reach, and outlive the module.
    /// A module that scenes reach fills its slot there (and empties it when it goes); it raises
    /// Error when the slot is taken, which leaves the engine without the module.
    virtual void Attach(SceneServices& services) { (void)services; }
    /// Step 1 of a frame: read window events or scripted input.
    virtual void PollInput() {}
    /// One physics step of `dt` seconds, then trigger and collision callbacks.
    virtual void PhysicsStep(float dt) { (void)dt; }
    /// Step 6: draw the scene and the interface.
    virtual void Render() {}
    /// The scene is about to be unloaded (its objects still exist).
    virtual void SceneUnloading(Scene& scene) { (void)scene; }
    /// The engine asked to stop (window closed, Escape, or code).
    virtual bool QuitRequested() { return false; }
};

} // namespace vesk
