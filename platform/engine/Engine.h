#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/EngineModule.h"
#include "platform/time/Time.h"

namespace vesk {

class AnalyticsServices;
class AssetDatabase;
class AudioMixer;
class Haptics;
class Input;
class KeyValueStore;
class Scene;
class SceneManager;
class Scheduler;
class TweenManager;

/// Size of the drawing surface in pixels; headless runs keep the default.
struct ScreenSize {
    int width = 1280;
    int height = 720;
};

struct EngineDef {
    std::filesystem::path assetRoot; ///< the assets/ folder
    float frameTime = 1.0f / 60.0f;  ///< seconds per frame of RunFrames (headless)
};

/// The running game: owns the clock, scheduler, tweens, assets, scenes, haptics and the analytics
/// SDKs, and runs the frame loop. One engine exists at a time; `Engine::Get()` reaches it.
class Engine {
public:
    explicit Engine(const EngineDef& def);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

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
    KeyValueStore& Store();
    bool HasStore() const { return store_ != nullptr; }
    /// Hands the engine the store it uses from now on (the app opens it from --save-dir).
    void SetStore(std::unique_ptr<KeyValueStore> store);

    /// Plugs a facility into the frame loop; the caller keeps it alive while the engine runs.
    void AddModule(EngineModule& module);
    void RemoveModule(EngineModule& module);

    /// Runs one frame of `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    /// Runs `frames` frames of the fixed frame time, never sleeping.
    void RunFrames(int frames);
    /// Application-quit hooks of every component, once.
    void Quit();
    bool QuitRequested() const;
    void RequestQuit() { quitRequested_ = true; }
    float FrameTime() const { return frameTime_; }
    /// The window's (or offscreen target's) size in pixels.
    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize size) { screen_ = size; }
    /// Tells the modules that `scene` is about to be unloaded.
    void NotifySceneUnloading(Scene& scene);

private:
    void FixedSteps(float scaledDelta);

    Time time_;
    float frameTime_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AnalyticsServices> analyticsSdks_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioMixer> audio_;
    std::vector<EngineModule*> modules_;
    ScreenSize screen_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

/// Registers the engine's own types (Transform, enums) with the type registry; safe to repeat.
void RegisterPlatformTypes();

class GameObject;
class Transform;
/// Copies `original` into the scene of `parent`, or the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

} // namespace vesk
