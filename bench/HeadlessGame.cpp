/*
 * Sets up the whole game without a window for the benches and runs it a frame at a time. The
 * constructor registers the game's types, adds the engine's modules, opens a save store in a fresh
 * folder, loads the scene and only then runs the application start and adds the bot. Each frame
 * goes either through the offscreen target or straight to the engine, and a counting module tells
 * how many fixed steps it took.
 */
#include "bench/HeadlessGame.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string_view>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/devconsole/DevConsoleModule.h"
#include "platform/display/OffscreenRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "ride/RidePhysics.h"
#include "services/ApplicationStart.h"
#include "services/GameStateHistory.h"

namespace vesk::bench {
namespace {

// The process id keeps benches running side by side apart, and the atomic count keeps games within
// one process apart: the first two folders end in -0 and -1.
std::filesystem::path FreshSaveDir() {
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           ("vesk-bench-" + std::to_string(::getpid()) + "-" + std::to_string(made.fetch_add(1)));
}

} // namespace

QuietLog::QuietLog() {
    Log::SetConsoleEnabled(false);
    sink_ = Log::AddSink([](LogLevel level, std::string_view message) {
        // A string_view need not end in a null character, so the precision in %.*s bounds what is
        // printed.
        if (level >= LogLevel::Warning) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    });
}

QuietLog::~QuietLog() {
    Log::RemoveSink(sink_);
    Log::SetConsoleEnabled(true);
}

HeadlessGame::HeadlessGame(const std::string& scene, int offscreenWidth, int offscreenHeight) : dir_(FreshSaveDir()) {
    app::RegisterGameTypes();
    EngineDef def;
    def.assetRoot = VESK_BENCH_ASSET_DIR;
    engine_ = std::make_unique<Engine>(def);
    counter_ = &engine_->AddModule<StepCounter>();
    RidePhysics::Apply(engine_->AddModule<PhysicsModule>());
    engine_->AddModule<EventSystem>(&engine_->Scenes()).SetInput(&engine_->GetInput());
    // Both sizes must be above 0. Otherwise offscreen_ stays null, which Frame and the console
    // overlay below test for.
    if (offscreenWidth > 0 && offscreenHeight > 0)
        offscreen_ = &engine_->AddModule<OffscreenRenderer>(*engine_, offscreenWidth, offscreenHeight);
    DevConsoleModule& console = engine_->AddModule<DevConsoleModule>(engine_->Services());
    if (offscreen_) console.AttachOverlay(offscreen_->GetRenderer(), nullptr);
    GameStateHistory::Install(engine_->Services());
    engine_->SetStore(KeyValueStore::Open(dir_));
    engine_->Scenes().ReadBuildList();
    engine_->Assets().PreloadSettings();
    engine_->Scenes().LoadSceneNow(scene);
    RunApplicationStart(engine_->ActiveScene());
    engine_->AddModule<app::AutoplayBot>(*engine_);
}

HeadlessGame::~HeadlessGame() {
    // The engine goes first, while the folder its store was opened on still exists. Left to member
    // destruction, it would outlive the removal below. The error_code overload reports a failed
    // removal without throwing out of the destructor.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

Scene& HeadlessGame::ActiveScene() { return engine_->ActiveScene(); }

int HeadlessGame::Frame() {
    // The counter runs on over the game's life, so the frame's own steps are a difference: from
    // 100 to 102 gives 2.
    const int64_t before = counter_->steps;
    if (offscreen_) offscreen_->RenderFrame(engine_->FrameTime());
    else engine_->Frame(engine_->FrameTime());
    return static_cast<int>(counter_->steps - before);
}

} // namespace vesk::bench
