#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "services/ApplicationStart.h"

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
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args, VESK_DEFAULT_ASSET_DIR);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vesk-ride: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (!o.headless) {
        std::fprintf(stderr, "vesk-ride: this build has no window yet; run it with --headless\n");
        return 2;
    }

    app::RegisterGameTypes();
    EngineDef def;
    def.assetRoot = o.assets;
    def.frameTime = 1.0f / o.fps;
    Engine engine(def);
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
        RunApplicationStart();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    long frames = 0;
    while ((!o.frames || frames < *o.frames) && !engine.QuitRequested() && !g_interrupted) {
        engine.Frame(engine.FrameTime());
        ++frames;
    }
    engine.Quit();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine.GetTime().GameTime());
    Log::Info("vesk-ride: ran " + std::to_string(frames) + " frames of scene '" + engine.Scenes().ActiveSceneName() +
              "' (" + seconds + " s of game time)");
    return 0;
}
