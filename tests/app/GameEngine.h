#pragma once

#include <filesystem>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "platform/devconsole/DevConsoleModule.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/storage/KeyValueStore.h"
#include "ride/RidePhysics.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine set up as vesk-ride sets it up for a headless run: every game type registered, the
/// save file in `saveDir`, physics with the ride's layers and gravity, the developer console (the
/// level scenes' cheats add their buttons to it). Modules the test needs (the bot, the event
/// system) are added by the caller.
inline std::unique_ptr<Engine> MakeGameEngine(const std::filesystem::path& saveDir) {
    app::RegisterGameTypes();
    auto engine = MakeEngine();
    engine->SetStore(KeyValueStore::Open(saveDir));
    RidePhysics::Apply(engine->AddModule<PhysicsModule>());
    engine->AddModule<DevConsoleModule>(engine->Services());
    return engine;
}

/// Starts the shipped game scene under the autoplay bot's finger, as `vesk-ride --headless
/// --autoplay` does. Modules that must come before the bot (the event system) are added first.
inline void StartBotRide(Engine& engine) {
    engine.AddModule<app::AutoplayBot>(engine);
    engine.Scenes().ReadBuildList();
    engine.Assets().PreloadSettings();
    engine.Scenes().LoadSceneNow("Game_1");
}

} // namespace vesk::test
