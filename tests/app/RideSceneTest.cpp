#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "ride/Enemy.h"
#include "ride/Finish.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"
#include "ride/RacePlaceLabel.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// What one ride of the shipped test scene showed, frame by frame.
struct RideRecord {
    int frames = 0;
    int takeOffs = 0;
    float slowest = 1e9f, fastest = 0.0f; // the player's forward speed once under way
    float lowestAboveTrack = 1e9f;        // any rider's height over the track under it
    std::vector<std::string> badLabels;   // label texts that are not a place
    std::vector<glm::vec3> trail;         // the player's position every second
    std::optional<app::RaceResult> result;
};

// The shipped ride test: the bot rides the player against four rivals down the whole track.
class RideSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeGameEngine(dir);
        bot = &engine->AddModule<app::AutoplayBot>(*engine);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    RideRecord Ride() {
        engine->Scenes().LoadSceneNow("RideTest");
        Scene& scene = engine->ActiveScene();
        RideRecord r;
        Player* player = scene.FindObjectOfType<Player>();
        const ProceduralTrack* track = scene.FindObjectOfType<ProceduralTrack>();
        const std::vector<Unit*> riders = scene.FindObjectsOfType<Unit>();
        const std::vector<RacePlaceLabel*> labels = scene.FindObjectsOfType<RacePlaceLabel>();
        EXPECT_EQ(riders.size(), 5u);
        EXPECT_EQ(labels.size(), 5u);
        if (!player || !track) return r;
        const std::set<std::string> places{"1st", "2nd", "3rd", "4th", "5th"};
        bool wasInAir = false;
        for (; r.frames < 6000 && !bot->Result(); ++r.frames) {
            engine->Frame(engine->FrameTime());
            if (player->IsInAir() && !wasInAir) ++r.takeOffs;
            wasInAir = player->IsInAir();
            const glm::vec3 v = player->unitBody()->Velocity();
            if (r.frames > 120) {
                r.slowest = std::min(r.slowest, v.x);
                r.fastest = std::max(r.fastest, v.x);
            }
            for (const Unit* rider : riders) {
                const glm::vec3 at = rider->GetTransform().Position();
                r.lowestAboveTrack = std::min(r.lowestAboveTrack, at.y - track->HeightAt(at.x));
            }
            for (const RacePlaceLabel* label : labels)
                if (!places.count(label->_label->text)) r.badLabels.push_back(label->_label->text);
            if (r.frames % 60 == 0) r.trail.push_back(player->GetTransform().Position());
        }
        r.result = bot->Result();
        return r;
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-ride-scene-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    app::AutoplayBot* bot = nullptr; // owned by the engine
};

TEST_F(RideSceneTest, TheBotRidesThePlayerOverTheCrestsToTheFinish) {
    test::LogCapture log;
    const RideRecord r = Ride();
    ASSERT_TRUE(r.result) << "no win after " << r.frames << " frames";
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->WasWin());
    EXPECT_TRUE(engine->ActiveScene().FindObjectOfType<Finish>()->isObjectInside) << "the win came from the finish line";
    EXPECT_GE(r.takeOffs, 3);
    EXPECT_TRUE(r.badLabels.empty()) << r.badLabels.size() << " bad label texts, the first \"" << r.badLabels.front() << "\"";
    // Under way the player keeps near or above the minimum speed (it coasts below it only with
    // the finger up before a crest) and under the pressing limit, and no rider sinks into the
    // track (the riding capsule's bottom sits 0.3 below the body's origin).
    EXPECT_GE(r.slowest, 30.0f);
    EXPECT_LE(r.fastest, 100.0f);
    EXPECT_GE(r.lowestAboveTrack, -0.3f);
    EXPECT_GE(r.result->place, 1);
    EXPECT_LE(r.result->place, 5);
    EXPECT_EQ(r.result->riders, 5);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// A fresh start with the same save and inputs gives the same race bit for bit.
TEST_F(RideSceneTest, RidesAreRepeatable) {
    test::LogCapture log;
    const RideRecord first = Ride();
    TearDown();
    SetUp();
    const RideRecord second = Ride();
    ASSERT_TRUE(first.result && second.result);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.result->seconds, second.result->seconds);
    EXPECT_EQ(first.result->place, second.result->place);
    EXPECT_EQ(first.trail, second.trail);
}

} // namespace
} // namespace vesk
