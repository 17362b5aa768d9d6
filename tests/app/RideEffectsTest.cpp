#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "ride/Player.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The first level of the shipped game ridden by the bot to its win: the effects a player sees
// fire in the real frame loop. Speed lines stream on the fast stretches and never before the run;
// each picked coin leaves golden sparkles behind it; the riders kick up dust at the mud strip.
// The speed lines keep pace just ahead of the player and do not pitch or tumble with it.
TEST(RideEffects, TheShippedRideShowsItsEffects) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-ride-effects-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine = test::MakeGameEngine(dir);
    engine->AddModule<EventSystem>(&engine->Scenes()).SetInput(&engine->GetInput());
    test::StartBotRide(*engine);
    test::LogCapture log;

    int streaks = 0, streaksBeforeRun = 0, sparkles = 0, dust = 0;
    float windAway = 0.0f, windTurn = 0.0f; // worst gap to its place by the player, worst turn
    bool won = false, running = false;
    for (int frame = 0; frame < 60 * 60 && !won; ++frame) {
        engine->Frame(engine->FrameTime());
        Scene& scene = engine->ActiveScene();
        for (const ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>()) {
            if (ps->ParticleCount() == 0) continue;
            const std::string& name = ps->GetGameObject().Name();
            const bool atRoot = ps->GetTransform().Parent() == nullptr;
            if (name == "Streaks") {
                ++streaks;
                streaksBeforeRun += !running;
            } else if (name == "Sparkle" && atRoot) {
                ++sparkles;
            } else if (name == "DustPuff") {
                ++dust;
            }
        }
        const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
        ASSERT_NE(machine, nullptr);
        const GameObject* wind = scene.Find("SpeedWind");
        const Player* player = scene.FindObjectOfType<Player>();
        ASSERT_TRUE(wind && player);
        windAway = std::max(windAway, glm::distance(wind->GetTransform().Position(), player->GetTransform().Position() + glm::vec3(6, 2, 0)));
        windTurn = std::max(windTurn, glm::distance(wind->GetTransform().Forward(), glm::vec3(0, 0, -1)));
        running = machine->Was<RunningState>();
        won = machine->WasWin();
    }
    ASSERT_TRUE(won) << "the bot wins the first level";
    EXPECT_GT(streaks, 60) << "speed lines on the fast stretches";
    EXPECT_EQ(streaksBeforeRun, 0);
    EXPECT_GT(sparkles, 0) << "coin sparkles";
    EXPECT_GT(dust, 0) << "dust at the mud strip";
    EXPECT_LT(windAway, 0.01f) << "the speed lines keep pace with the player";
    EXPECT_LT(windTurn, 1e-3f) << "and lean only about the track's direction";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
