#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/ProceduralTrack.h"
#include "ride/Unit.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The first level of the shipped game ridden by the bot to its win, hard landings off the big
// crests included: no rider ever ends up under the road. The riding capsule's bottom sits 0.3
// below a body's origin, so an origin lower than that under the road's top is inside the track.
TEST(TrackClearance, EveryRiderStaysOnTheRoadThroughTheFirstLevel) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-track-clearance-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine = test::MakeGameEngine(dir);
    test::StartBotRide(*engine);
    test::LogCapture log;

    Scene& scene = engine->ActiveScene();
    const ProceduralTrack* track = scene.FindObjectOfType<ProceduralTrack>();
    // Riders that fall are taken out of the scene on the way: held by references that notice.
    std::vector<Ref<Unit>> riders;
    for (Unit* rider : scene.FindObjectsOfType<Unit>()) riders.emplace_back(rider);
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
    ASSERT_TRUE(track && machine);
    ASSERT_GE(riders.size(), 2u) << "the player and its rivals";

    struct Lowest {
        float clearance = 1e9f;
        std::string rider;
        float x = 0.0f;
        int frame = -1;
    } lowest;
    const float roadEdge = 0.5f * track->_width;
    int wonAt = -1;
    for (int frame = 0; frame < 60 * 90 && (wonAt < 0 || frame < wonAt + 120); ++frame) {
        engine->Frame(engine->FrameTime());
        if (wonAt < 0 && machine->WasWin()) wonAt = frame;
        for (const Ref<Unit>& ref : riders) {
            const Unit* rider = ref.Get();
            if (!rider) continue;
            const glm::vec3 at = rider->GetTransform().Position();
            if (at.x < track->StartX() || at.x > track->EndX() || std::abs(at.z - track->GetTransform().Position().z) > roadEdge)
                continue;
            const float clearance = at.y - track->HeightAt(at.x);
            if (clearance < lowest.clearance) lowest = {clearance, rider->GetGameObject().Name(), at.x, frame};
        }
    }
    ASSERT_GE(wonAt, 0) << "the bot wins the first level";
    EXPECT_GE(lowest.clearance, -0.3f) << lowest.rider << " sank " << -lowest.clearance << " under the road at x "
                                       << lowest.x << ", frame " << lowest.frame;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
