/*
 * Builds the game's parts, publishes them through services_ and advances them one frame at a time.
 * Frame sets the order that game code relies on: input, starts, fixed steps, update, routines,
 * tweens, late update, render, and only then pending destroys and scene loads. Scenes and modules
 * hold no parts of their own accord but reach them through services_, so its pointers have to
 * follow each replacement and teardown.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/analytics/AnalyticsServices.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/FontLibrary.h"

namespace vesk {
Engine::Engine(const EngineDef& def) : frameTime_(def.frameTime) {
    scheduler_ = std::make_unique<Scheduler>(time_);
    tweens_ = std::make_unique<TweenManager>();
    services_.time = &time_;
    services_.routines = scheduler_.get();
    services_.tweens = tweens_.get();
    assets_ = std::make_unique<AssetDatabase>(def.assetRoot, &services_);
    services_.assets = assets_.get();
    fonts_ = std::make_unique<FontLibrary>();
    services_.fonts = fonts_.get();
    SetHaptics(std::make_unique<Haptics>(false));
    // Input goes first among the modules, so that everything else sees this frame's input.
    input_ = &AddModule<Input>();
    services_.input = input_;
    audio_ = &AddModule<AudioMixer>(&time_);
    services_.audio = audio_;
    scenes_ = std::make_unique<SceneManager>(*assets_, services_,
                                             [this](Scene& scene) { NotifySceneUnloading(scene); });
    services_.scenes = scenes_.get();
    analyticsSdks_ = std::make_unique<AnalyticsServices>(services_);
    services_.analytics = analyticsSdks_.get();
}

Engine::~Engine() {
    // Shutdown unloads the scene the way a scene change does, so its destroy hooks still reach
    // every module and service; then the modules go, the last added first.
    scenes_->UnloadActive();
    while (!modules_.empty()) {
        // Out of the list before it is destroyed, so that it no longer runs or is found.
        std::unique_ptr<EngineModule> last = std::move(modules_.back());
        modules_.pop_back();
        last.reset();
    }
    // Both pointed at modules that the loop above has just destroyed.
    input_ = nullptr;
    audio_ = nullptr;
    services_.input = nullptr;
    services_.audio = nullptr;
    services_.scenes = nullptr;
    scenes_.reset();
    fonts_.reset();
    services_.fonts = nullptr;
    tweens_->KillAll();
    scheduler_->StopAll();
    assets_.reset();
    services_.assets = nullptr;
    store_.reset();
    services_.store = nullptr;
}

Scene& Engine::ActiveScene() { return scenes_->ActiveScene(); }

void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) {
    haptics_ = std::move(haptics);
    if (haptics_) haptics_->SetClock(&time_);
    services_.haptics = haptics_.get();
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
    store_ = std::move(store);
    services_.store = store_.get();
}

template <class Hook>
void Engine::EachModule(Hook&& hook) const {
    // The size is read again on each pass, so a module added by a hook is reached in the same
    // round. The null check skips the slot of a module still being constructed.
    for (std::size_t i = 0; i < modules_.size(); ++i)
        if (EngineModule* m = modules_[i].get()) hook(*m);
}

void Engine::NotifySceneUnloading(Scene& scene) {
    EachModule([&scene](EngineModule& m) { m.SceneUnloading(scene); });
}

bool Engine::QuitRequested() const {
    if (quitRequested_) return true;
    bool asked = false;
    // Once one module has said yes, the rest are not asked.
    EachModule([&asked](EngineModule& m) { asked = asked || m.QuitRequested(); });
    return asked;
}

// Spends scaled time in whole fixed steps and carries the rest over: with a step of 0.02, a delta
// of 0.05 runs two steps and leaves 0.01. The cap applies after time scaling, so a high time scale
// cannot pile up unlimited steps in one frame.
void Engine::FixedSteps(float scaledDelta) {
    const float step = time_.fixedDeltaTime_;
    if (step <= 0) {
        // Drops the remainder, so that no backlog runs once a positive step is set again.
        time_.accumulator_ = 0;
        return;
    }
    time_.accumulator_ += std::min(scaledDelta, Time::kMaxFrameStep);
    // A small tolerance keeps 1/60-second frames from dropping a step to round-off.
    while (time_.accumulator_ >= step - 1e-7) {
        time_.accumulator_ -= step;
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        ActiveScene().RunFixedUpdate();
        scheduler_->RunFixedPass();
        EachModule([step](EngineModule& m) { m.PhysicsStep(step); });
        tweens_->Update(UpdateKind::Fixed, step, step);
        time_.inFixedStep_ = false;
    }
}

void Engine::Frame(float realDeltaSeconds) {
    // A negative delta counts as 0, and after a long stall the clocks fall behind real time
    // instead of jumping.
    const float dt = std::clamp(realDeltaSeconds, 0.0f, Time::kMaxFrameStep);
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.gameTime_ += time_.deltaTime_;

    EachModule([](EngineModule& m) { m.PollInput(); });
    // Starts also run before the fixed steps, so that nothing gets FixedUpdate before Start.
    ActiveScene().RunPendingStarts();
    FixedSteps(time_.deltaTime_);
    // Covers components added during the fixed steps, before their first update.
    ActiveScene().RunPendingStarts();
    ActiveScene().RunUpdate();
    scheduler_->RunFramePass();
    tweens_->Update(UpdateKind::Normal, time_.deltaTime_, dt);
    ActiveScene().RunLateUpdate();
    tweens_->Update(UpdateKind::Late, time_.deltaTime_, dt);
    EachModule([](EngineModule& m) { m.Render(); });
    ActiveScene().FlushDestroys(time_.gameTime_);
    // Comes last, when this frame's scene hooks and rendering are done with the old scene.
    scenes_->FlushPendingLoad();
}

void Engine::RunFrames(int frames) {
    // A quit request made during a frame lets that frame finish.
    for (int i = 0; i < frames && !QuitRequested(); ++i) Frame(frameTime_);
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the hooks run, so that a hook calling Quit again returns at once.
    quitDone_ = true;
    ActiveScene().RunApplicationQuit();
    scenes_->UnloadActive();
}

RoutineHandle RunTask(const Scene& scene, Routine routine) {
    return scene.Services().GetRoutines().Start(std::move(routine), nullptr);
}

void StopRoutine(const Scene& scene, RoutineHandle handle) { scene.Services().GetRoutines().Stop(handle); }

} // namespace vesk
