#pragma once

#include <filesystem>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneManager.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/SceneServices.h"
#include "platform/time/Time.h"

namespace vesk {

class AnalyticsServices;
class AssetDatabase;
class AudioMixer;
class FontLibrary;
class Haptics;
class Input;
class KeyValueStore;
class Scene;
class Scheduler;
class TweenManager;

struct EngineDef {
    std::filesystem::path assetRoot; ///< the assets/ folder
    float frameTime = 1.0f / 60.0f;  ///< seconds per frame of RunFrames (headless)
};

/// The running game: owns the clock, scheduler, tweens, assets, fonts, scenes, haptics and the
/// analytics SDKs, and runs the frame loop. Its scenes reach these through Scene::Services().
class Engine {
public:
    explicit Engine(const EngineDef& def);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return time_; }
    Scheduler& Routines() { return *scheduler_; }
    TweenManager& Tweens() { return *tweens_; }
    AssetDatabase& Assets() { return *assets_; }
    SceneManager& Scenes() { return *scenes_; }
    Scene& ActiveScene();
    Haptics& GetHaptics() { return *haptics_; }
    /// Replaces the haptics device (tests record, the app uses SDL rumble).
    void SetHaptics(std::unique_ptr<Haptics> haptics);
    /// Touches, pointer and keys of this frame; scripted until the app plugs in window input.
    Input& GetInput() { return *input_; }
    /// The sound mixer; silent (still advancing playback) until the app opens a sound device.
    AudioMixer& GetAudio() { return *audio_; }
    /// The outside analytics SDKs (social, install attribution, events); tests replace them there.
    AnalyticsServices& AnalyticsSdks() { return *analyticsSdks_; }

    /// The open save file (both stores); throws Error when none was opened.
    KeyValueStore& Store() const { return services_.GetStore(); }
    bool HasStore() const { return store_ != nullptr; }
    /// Hands the engine the store it uses from now on (the app opens it from --save-dir).
    void SetStore(std::unique_ptr<KeyValueStore> store);

    /// Creates a facility of type T from `args` and plugs it into the frame loop after the modules
    /// added before it (modules its constructor adds come after it), then hands it the engine's
    /// services (EngineModule::Attach); an Error from either leaves it out. The engine owns it until the
    /// engine goes; the modules go in reverse order of addition, after the scene is unloaded.
    template <class T, class... Args>
    T& AddModule(Args&&... args);
    /// The first module of type T (or derived from it), or nullptr; not for every frame.
    template <class T>
    T* FindModule() const;

    /// Runs one frame of `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    /// Runs `frames` frames of the fixed frame time, never sleeping.
    void RunFrames(int frames);
    /// Application-quit hooks of every component, then unloads the active scene the way a scene
    /// change does (the modules hear of it first); once. The emptied scene stays active.
    void Quit();
    bool QuitRequested() const;
    void RequestQuit() { quitRequested_ = true; }
    float FrameTime() const { return frameTime_; }
    /// The window's (or offscreen target's) size in pixels.
    ScreenSize Screen() const { return services_.screen; }
    void SetScreen(ScreenSize size) { services_.screen = size; }
    /// Sets the safe area the device reports, in pixels from the bottom-left; nullopt: the whole screen.
    void SetSafeArea(std::optional<UiRect> area) { services_.safeArea = area; }
    /// What the engine's scenes reach (clock, routines, tweens, input, audio, haptics, assets,
    /// fonts, store, screen and safe area); kept current as the engine swaps its parts.
    const SceneServices& Services() const { return services_; }
    /// Tells the modules that `scene` is about to be unloaded.
    void NotifySceneUnloading(Scene& scene);

private:
    void FixedSteps(float scaledDelta);
    // Calls `hook` on each module in order; by index, since a hook may add a module.
    template <class Hook>
    void EachModule(Hook&& hook) const;

    Time time_;
    float frameTime_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<FontLibrary> fonts_; // outlives the scenes, whose texts point at its fonts
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AnalyticsServices> analyticsSdks_;
    Input* input_ = nullptr;      // the first module
    AudioMixer* audio_ = nullptr; // the second module
    std::vector<std::unique_ptr<EngineModule>> modules_; // in frame order; an empty slot is one being made
    SceneServices services_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

template <class T, class... Args>
T& Engine::AddModule(Args&&... args) {
    static_assert(std::is_base_of_v<EngineModule, T>, "an engine module derives from EngineModule");
    // The slot is taken first, so that modules the constructor adds run after this one.
    const std::size_t slot = modules_.size();
    modules_.emplace_back();
    std::unique_ptr<T> module;
    try {
        module = std::make_unique<T>(std::forward<Args>(args)...);
        module->Attach(services_);
    } catch (...) {
        modules_.erase(modules_.begin() + static_cast<std::ptrdiff_t>(slot));
        throw;
    }
    T& added = *module;
    modules_[slot] = std::move(module);
    return added;
}

template <class T>
T* Engine::FindModule() const {
    for (const auto& m : modules_)
        if (auto* found = dynamic_cast<T*>(m.get())) return found;
    return nullptr;
}

class Routine;
struct RoutineHandle;
/// Starts a task on the scheduler of `scene`'s engine: a routine owned by no component (it ends on
/// its own or with the engine). It runs at once up to its first wait; an empty routine gives an
/// empty handle. Throws Error for a scene made without an engine.
RoutineHandle RunTask(const Scene& scene, Routine routine);
/// Stops a task or routine of the scheduler of `scene`'s engine; a handle that already ended does
/// nothing. The routine running now stops at its next wait.
void StopRoutine(const Scene& scene, RoutineHandle handle);

} // namespace vesk
