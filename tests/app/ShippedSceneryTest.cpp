#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/MainCameraMark.h"
#include "gameplay/FaceToCamera.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The first level of the shipped game in the real frame loop, a few seconds into the ride: the
// flowers beside the road turn to the camera the player sees through, the balloons, flocks and clouds
// drift down the valley, and none of it logs an error.
TEST(ShippedScenery, BillboardsFaceThePlayersCameraAndTheSkyDrifts) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-scenery-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine = test::MakeGameEngine(dir);
    engine->AddModule<EventSystem>(&engine->Scenes()).SetInput(&engine->GetInput());
    test::StartBotRide(*engine);
    test::LogCapture log;

    auto drifters = [&] {
        std::map<const Transform*, glm::vec3> at;
        for (Transform* t : engine->ActiveScene().FindObjectsOfType<Transform>()) {
            const std::string& name = t->GetGameObject().Name();
            if (name == "Balloon" || name == "Birds" || name == "Cloud") at[t] = t->Position();
        }
        return at;
    };
    for (int frame = 0; frame < 300; ++frame) engine->Frame(engine->FrameTime());
    const std::map<const Transform*, glm::vec3> before = drifters();
    for (int frame = 0; frame < 120; ++frame) engine->Frame(engine->FrameTime());

    Scene& scene = engine->ActiveScene();
    const MainCameraMark* mark = scene.FindObjectOfType<MainCameraMark>();
    ASSERT_NE(mark, nullptr);
    const glm::vec3 eye = mark->GetTransform().Position();
    int facing = 0;
    for (const FaceToCamera* billboard : scene.FindObjectsOfType<FaceToCamera>()) {
        if (!billboard->GetGameObject().GetComponent<SpriteRenderer>()) continue;
        const Transform& t = billboard->GetTransform();
        const Camera* camera = mark->GetGameObject().GetComponent<Camera>();
        ASSERT_EQ(billboard->_mainCamera.Get(), camera) << "the player's camera";
        // What is out of view keeps its last turn.
        const glm::vec3 seen = camera->WorldToViewportPoint(t.Position());
        if (seen.z < camera->nearClip || seen.z > camera->farClip || seen.x < 0 || seen.x > 1 || seen.y < 0 || seen.y > 1) continue;
        // The camera moves on after the billboards turn in a frame; a degree or so of lag is fine.
        EXPECT_GT(glm::dot(t.Forward(), glm::normalize(eye - t.Position())), 0.995f) << t.GetGameObject().Name();
        ++facing;
    }
    EXPECT_GT(facing, 50) << "flowers in view beside the road";

    const std::map<const Transform*, glm::vec3> after = drifters();
    int drifted = 0;
    for (const auto& [t, was] : before) {
        const auto now = after.find(t);
        if (now == after.end()) continue; // its chunk went out of sight behind the player
        const glm::vec3 move = now->second - was;
        EXPECT_GT(move.x, 0.1f) << t->GetGameObject().Name() << " drifts down the valley"; // game time: the ride may be slowed
        EXPECT_LT(std::abs(move.z), 1e-3f) << t->GetGameObject().Name() << " keeps its distance from the road";
        ++drifted;
    }
    EXPECT_GT(drifted, 10) << "balloons, flocks and clouds";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    engine.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
