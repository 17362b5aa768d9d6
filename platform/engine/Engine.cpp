#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/analytics/AnalyticsServices.h"
#include "platform/animator/RigTypes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/devconsole/DevConsoleTypes.h"
#include "platform/events/EventTypes.h"
#include "platform/engine/SceneManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiTypes.h"

namespace vesk {
namespace {
Engine* g_engine = nullptr;
} // namespace

void RegisterPlatformTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<Transform>()) return;
    r.Component<Transform>("Transform");
    r.Enum<Ease>("Ease", {{"Linear", Ease::Linear},
                          {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
                          {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                          {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
                          {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                          {"InQuint", Ease::InQuint},     {"OutQuint", Ease::OutQuint},     {"InOutQuint", Ease::InOutQuint},
                          {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                          {"InCirc", Ease::InCirc},       {"OutCirc", Ease::OutCirc},       {"InOutCirc", Ease::InOutCirc},
                          {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
                          {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                          {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
                          {"Custom", Ease::Custom}});
    r.Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    r.Enum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});
    r.Enum<UpdateKind>("UpdateKind", {{"Normal", UpdateKind::Normal},
                                      {"Late", UpdateKind::Late},
                                      {"Fixed", UpdateKind::Fixed},
                                      {"Manual", UpdateKind::Manual}});
    RegisterAudioTypes();
    RegisterDevConsoleTypes();
    RegisterCameraTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterEventTypes();
    RegisterPhysicsTypes();
    RegisterRigTypes();
}

Engine::Engine(const EngineDef& def) : frameTime_(def.frameTime) {
    if (g_engine) throw Error("an engine is already running");
    RegisterPlatformTypes();
    g_engine = this;
    scheduler_ = std::make_unique<Scheduler>(time_);
    tweens_ = std::make_unique<TweenManager>();
    assets_ = std::make_unique<AssetDatabase>(def.assetRoot);
    haptics_ = std::make_unique<Haptics>(false);
    scenes_ = std::make_unique<SceneManager>(*assets_);
    analyticsSdks_ = std::make_unique<AnalyticsServices>();
    // Input goes first among the modules, so that everything else sees this frame's input.
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<AudioMixer>();
    AddModule(*input_);
    AddModule(*audio_);
}

Engine::~Engine() {
    // The scene goes first so that its destroy hooks still reach every service.
    scenes_.reset();
    tweens_->KillAll();
    scheduler_->StopAll();
    assets_.reset();
    store_.reset();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    VESK_ASSERT(g_engine != nullptr);
    if (!g_engine) throw Error("no engine is running");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

Scene& Engine::ActiveScene() { return scenes_->ActiveScene(); }

void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }

KeyValueStore& Engine::Store() {
    if (!store_) throw Error("no save store is open");
    return *store_;
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

void Engine::AddModule(EngineModule& module) { modules_.push_back(&module); }
void Engine::RemoveModule(EngineModule& module) { std::erase(modules_, &module); }

void Engine::NotifySceneUnloading(Scene& scene) {
    for (EngineModule* m : modules_) m->SceneUnloading(scene);
}

bool Engine::QuitRequested() const {
    if (quitRequested_) return true;
    return std::any_of(modules_.begin(), modules_.end(), [](EngineModule* m) { return m->QuitRequested(); });
}

void Engine::FixedSteps(float scaledDelta) {
    const float step = time_.fixedDeltaTime_;
    if (step <= 0) {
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
        for (EngineModule* m : modules_) m->PhysicsStep(step);
        tweens_->Update(UpdateKind::Fixed, step, step);
        time_.inFixedStep_ = false;
    }
}

void Engine::Frame(float realDeltaSeconds) {
    const float dt = std::clamp(realDeltaSeconds, 0.0f, Time::kMaxFrameStep);
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.gameTime_ += time_.deltaTime_;

    for (EngineModule* m : modules_) m->PollInput();
    // Starts also run before the fixed steps, so that nothing gets FixedUpdate before Start.
    ActiveScene().RunPendingStarts();
    FixedSteps(time_.deltaTime_);
    ActiveScene().RunPendingStarts();
    ActiveScene().RunUpdate();
    scheduler_->RunFramePass();
    tweens_->Update(UpdateKind::Normal, time_.deltaTime_, dt);
    ActiveScene().RunLateUpdate();
    tweens_->Update(UpdateKind::Late, time_.deltaTime_, dt);
    for (EngineModule* m : modules_) m->Render();
    ActiveScene().FlushDestroys(time_.gameTime_);
    scenes_->FlushPendingLoad();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !QuitRequested(); ++i) Frame(frameTime_);
}

void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    ActiveScene().RunApplicationQuit();
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : Engine::Get().ActiveScene();
    return scene.Instantiate(original, parent);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : Engine::Get().ActiveScene();
    return scene.Instantiate(original, position, rotation, parent);
}

} // namespace vesk
