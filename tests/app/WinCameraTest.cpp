#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Player.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The first level of the shipped game ridden by the bot to its win: at the win the view blends
// from the chase camera to one that looks at the rider from the front-side and a little above.
TEST(WinCamera, TheShippedRideFramesTheWin) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-win-camera-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine = test::MakeGameEngine(dir);
    test::StartBotRide(*engine);
    test::LogCapture log;

    Scene& scene = engine->ActiveScene();
    const CameraBrain* brain = scene.FindObjectOfType<CameraBrain>();
    const Player* player = scene.FindObjectOfType<Player>();
    ASSERT_TRUE(brain && player);
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
    ASSERT_NE(machine, nullptr);

    std::string liveBeforeWin;
    int wonAt = -1;
    for (int frame = 0; frame < 60 * 60 && (wonAt < 0 || frame < wonAt + 150); ++frame) {
        engine->Frame(engine->FrameTime());
        if (wonAt >= 0) continue;
        if (machine->WasWin()) wonAt = frame;
        else if (const VirtualCamera* live = brain->ActiveVirtualCamera()) liveBeforeWin = live->GetGameObject().Name();
    }
    ASSERT_GE(wonAt, 0) << "the bot wins the first level";
    EXPECT_EQ(liveBeforeWin, "PlayerCam");

    const VirtualCamera* live = brain->ActiveVirtualCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetGameObject().Name(), "WinCam");
    EXPECT_FALSE(brain->IsBlending());
    const Transform& eye = brain->GetTransform();
    const glm::vec3 rider = player->GetTransform().Position();
    // The view centres between the rider and the trophy over it.
    const glm::vec3 toRider = rider + glm::vec3(0, 1, 0) - eye.Position();
    EXPECT_LT(glm::length(toRider), 20.0f) << "close enough to see the rider and the trophy";
    EXPECT_GT(glm::dot(glm::normalize(toRider), eye.Forward()), 0.95f) << "the rider is in the middle of the view";
    EXPECT_GT(eye.Position().x, rider.x) << "from the front";
    EXPECT_GT(eye.Position().y, rider.y) << "from a little above";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
