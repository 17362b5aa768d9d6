#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/LevelLoop.h"
#include "app/GameTypes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/OneLine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/devconsole/DevConsoleModule.h"
#ifndef VESK_WEB
#include "platform/display/OffscreenRenderer.h"
#endif
#include "platform/display/GameWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/RidePhysics.h"
#include "platform/ui/EventSystem.h"
#include "services/ApplicationStart.h"
#include "services/GameStateHistory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef VESK_PAGE_STATUS
#include "app/web/PageStatus.h"
#endif

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

int Fail(const std::string& message) {
    vesk::Log::Error(message);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vesk;
    // At a file-size limit a write then fails with EFBIG and is reported, rather than the signal
    // ending the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args, VESK_DEFAULT_ASSET_DIR);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vesk-ride: %s\n", OneLine(parsed.error).c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (const std::string bad = app::CheckPaths(o); !bad.empty()) {
        std::fprintf(stderr, "vesk-ride: %s\n", OneLine(bad).c_str());
        return 2;
    }
    app::RegisterGameTypes();
    EngineDef def;
    def.assetRoot = o.assets;
    def.frameTime = 1.0f / o.fps;
    // The engine owns every module below and tears them down in reverse order when it goes.
    Engine engine(def);
    RidePhysics::Apply(engine.AddModule<PhysicsModule>());
    // The interface hears the same pointer as the game (input is the engine's first module).
    engine.AddModule<EventSystem>(&engine.Scenes()).SetInput(&engine.GetInput());
    // The display opens before the scene loads, so that the first layout sees the real screen size.
#ifdef VESK_WEB
    // The browser draws only into its page: there is no offscreen context to take a screenshot with.
    if (o.screenshot) return Fail("--screenshot is not available in the web build (no offscreen rendering)");
#else
    OffscreenRenderer* offscreen = nullptr;
#endif
    GameWindow* window = nullptr;
    try {
#ifndef VESK_WEB
        if (o.screenshot) {
            offscreen = &engine.AddModule<OffscreenRenderer>(engine, o.width, o.height);
        } else
#endif
        if (!o.headless) {
            window = &engine.AddModule<GameWindow>(engine, WindowDef{o.width, o.height, o.fullscreen, o.fpsGiven ? o.fps : 0.0f});
            // With --autoplay the bot's scripted finger is the input; closing the window still quits.
            if (!o.autoplay) engine.GetInput().SetSource(std::make_unique<SdlInputSource>(&engine.Services().screen));
            engine.GetAudio().OpenDevice();
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // The developer console draws over whichever display there is; added after it so that it goes
    // first. The web build has no panel: its console only holds the cheats' buttons and the history.
    [[maybe_unused]] DevConsoleModule& console = engine.AddModule<DevConsoleModule>(engine.Services());
#ifndef VESK_WEB
    if (window || offscreen) {
        Renderer& renderer = window ? window->GetRenderer() : offscreen->GetRenderer();
        console.AttachOverlay(renderer, window ? window->Window() : nullptr);
    }
#endif
    GameStateHistory::Install(engine.Services());
    // Recorded from the first scene on, so that what sounds before the start is heard too.
    SampleBuffer recording;
    if (o.recordAudio) engine.GetAudio().Record(&recording);
    try {
        engine.SetStore(KeyValueStore::Open(o.saveDir ? std::filesystem::path(*o.saveDir) : DefaultSaveDirectory()));
        engine.Scenes().ReadBuildList();
        engine.Assets().PreloadSettings();
        std::string scene;
        if (o.scene) {
            scene = *o.scene;
        } else if (engine.Scenes().SceneCount() > 0) {
            scene = engine.Scenes().BuildList().front();
        } else {
            return Fail("no scene to load: assets/scenes/build.json lists none (or use --scene NAME)");
        }
        engine.Scenes().LoadSceneNow(scene);
        RunApplicationStart(engine.ActiveScene());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    app::AutoplayBot* bot = o.autoplay ? &engine.AddModule<app::AutoplayBot>(engine) : nullptr;
    app::LevelLoop* loop = o.levels ? &engine.AddModule<app::LevelLoop>(engine, *o.levels, o.levelTimeLimit) : nullptr;
    // Without --frames an autoplay run ends at the finish, or gives up after ten minutes of riding.
    const bool untilFinish = o.autoplay && !o.frames && !o.screenshot && !loop;
    const long autoplayLimit = static_cast<long>(600.0f * o.fps);
    // A level loop without --frames ends when its levels are done; each level's own time limit
    // keeps that bounded, and a minute a level beyond it covers the finish screens and reloads.
    const long loopLimit = o.levels ? static_cast<long>((o.levelTimeLimit + 60.0f) * o.fps) * *o.levels : -1;
    long frames = 0;
    // A screenshot run draws only its last frame.
    const long lastFrame = o.screenshot ? o.frames.value_or(1)
                           : untilFinish ? autoplayLimit
                           : loop        ? o.frames.value_or(loopLimit)
                                         : o.frames.value_or(-1);
    // One frame; false when the run is over.
    const auto step = [&]() -> bool {
        if ((lastFrame >= 0 && frames >= lastFrame) || engine.QuitRequested() || g_interrupted) return false;
#ifndef VESK_WEB
        if (offscreen && frames + 1 == lastFrame) offscreen->RenderFrame(engine.FrameTime());
        else
#endif
            engine.Frame(window ? window->WaitNextFrame() : engine.FrameTime());
        if (window) window->Present();
        ++frames;
        return !(untilFinish && bot->Result());
    };
    const auto finish = [&]() -> int {
        // Quitting unloads the scene, which clears the bot's race: take its result first.
        const std::optional<app::RaceResult> result = bot ? bot->Result() : std::nullopt;
        engine.Quit();
        if (result) Log::Info("vesk-ride: " + app::AutoplayBot::Describe(*result));
        if (untilFinish && !result)
            return Fail("vesk-ride: the autoplay ride did not reach the finish in " + std::to_string(frames) + " frames");
        int status = 0;
        if (loop) {
            if (!loop->Done()) {
                Log::Error("vesk-ride: " + std::to_string(loop->Records().size()) + " of " + std::to_string(*o.levels) +
                           " levels ended in " + std::to_string(frames) + " frames");
                status = 1;
            }
            if (loop->AnyTimeout()) status = 1;
        }
#ifndef VESK_WEB
        if (offscreen) {
            if (frames != lastFrame) return Fail("vesk-ride: stopped after " + std::to_string(frames) + " frames; no screenshot taken");
            try {
                offscreen->Capture().WritePng(*o.screenshot);
            } catch (const std::exception& e) {
                return Fail(e.what());
            }
            Log::Info("vesk-ride: wrote " + *o.screenshot + " (" + std::to_string(o.width) + "x" + std::to_string(o.height) + ", " +
                      std::to_string(offscreen->GetRenderer().DrawCalls()) + " draw calls)");
        }
#endif
        if (o.recordAudio) {
            engine.GetAudio().Record(nullptr);
            try {
                AudioClip::SaveWav(*o.recordAudio, recording);
            } catch (const std::exception& e) {
                return Fail(e.what());
            }
            Log::Info("vesk-ride: wrote " + *o.recordAudio + " (" + std::to_string(recording.Frames() / kAudioSampleRate) + " s of sound)");
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", engine.GetTime().GameTime());
        Log::Info("vesk-ride: ran " + std::to_string(frames) + " frames of scene '" + engine.Scenes().ActiveSceneName() +
                  "' (" + seconds + " s of game time)");
        if (loop && o.json) {
            // The summary is the last line on standard output, after every log line.
            std::fflush(stdout);
            std::printf("%s\n", app::LevelLoop::Json(loop->Records()).c_str());
            std::fflush(stdout);
        }
        return status;
    };
#ifdef VESK_PAGE_STATUS
    app::ShowStatusToPage(engine);
#endif
#ifdef __EMSCRIPTEN__
    if (window) {
        // In the browser the page's animation frames drive the loop; main's locals stay alive
        // while it runs, and the run's status ends the program when the loop is over.
        struct Loop {
            const decltype(step)& step;
            const decltype(finish)& finish;
        };
        static Loop browserLoop{step, finish};
        emscripten_set_main_loop([] {
            if (browserLoop.step()) return;
            emscripten_cancel_main_loop();
            emscripten_force_exit(browserLoop.finish());
        }, 0, 1);
    }
#endif
    while (step()) {
    }
    return finish();
}
