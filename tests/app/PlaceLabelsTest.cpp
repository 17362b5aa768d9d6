#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/AssetDatabase.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/WorldAnchor.h"
#include "ride/RacePlaceLabel.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The shipped game scene at a phone's landscape size, from the tap to start through the bunched
// start and the first crests, with the bot's finger: the place labels of the five riders never
// cover each other, and the player's stays on the screen and in its place.
TEST(PlaceLabels, BunchedRidersLabelsNeverOverlapInTheShippedRace) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-place-labels-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine = test::MakeGameEngine(dir);
    engine->SetScreen({1280, 720});
    engine->AddModule<EventSystem>(&engine->Scenes()).SetInput(&engine->GetInput());
    test::StartBotRide(*engine);

    UiDrawList drawn;
    int liftedFrames = 0, crowdedFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        engine->Frame(engine->FrameTime());
        // Laid out as the renderer lays them out to draw them.
        drawn.Build(engine->ActiveScene());
        struct Shown {
            UiRect rect;
            bool player;
        };
        std::vector<Shown> shown;
        bool playerShown = false, lifted = false;
        for (RacePlaceLabel* label : engine->ActiveScene().FindObjectsOfType<RacePlaceLabel>()) {
            const Text* text = label->_label.Get();
            ASSERT_NE(text, nullptr);
            const WorldAnchor* anchor = text->GetComponent<WorldAnchor>();
            ASSERT_NE(anchor, nullptr);
            ASSERT_TRUE(anchor->_avoidOverlap);
            if (!text->IsActiveAndEnabled()) continue;
            EXPECT_FALSE(text->text.empty());
            shown.push_back({text->GetComponent<RectTransform>()->ScreenRect(), label->_isPlayer});
            if (label->_isPlayer) {
                playerShown = true;
                EXPECT_EQ(anchor->Lift(), 0.0f) << "frame " << frame;
            }
            lifted = lifted || anchor->Lift() > 0.0f;
        }
        EXPECT_TRUE(playerShown) << "frame " << frame;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(shown[i].rect.Intersect(shown[j].rect).IsEmpty()) << "frame " << frame << ": labels " << i << " and " << j;
        liftedFrames += lifted;
        crowdedFrames += shown.size() >= 4;
    }
    // The start really is bunched: labels had to give way, and most of them stayed in sight.
    EXPECT_GT(liftedFrames, 5);
    EXPECT_GT(crowdedFrames, 100);
    engine.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk
