#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/LevelLoop.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "gameplay/Coin.h"
#include "interface/ClaimRewardOnClick.h"
#include "interface/FlyingUIPoolMember.h"
#include "interface/Tutorial.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Database.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "progression/LevelsSwitcher.h"
#include "ride/Player.h"
#include "services/ApplicationStart.h"
#include "services/CheatConsole.h"
#include "tests/app/GameEngine.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// What the frame loop showed of one level, from its scene's load to the next one.
struct LevelWatch {
    std::string scene;
    int templateIndex = -1;
    bool overlayAtStart = false;    // the tap-to-start overlay was up and nothing was running
    bool ran = false;               // a RunningState was pushed
    bool won = false;
    bool windowEarly = false;       // the win window showed before its delay
    double windowOpenedAfter = -1;  // real seconds from the win to the window
    bool claimed = false;
    int iconsInFlight = 0;          // the most flying coins seen at once after the claim
    float reward = 0;               // Level.Reward as the claim pays it
    float moneyAtStart = 0;
    float coinsPicked = 0;          // money the player's coin pickups added
};

// The shipped game as the executable runs it headless: the boot scene, the game scene, the bot's
// finger and the level loop, in the real frame loop, from a fresh save folder.
class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeGameEngine(dir);
        engine->AddModule<EventSystem>(&engine->Scenes()).SetInput(&engine->GetInput());
        engine->AddModule<app::AutoplayBot>(*engine);
        engine->Scenes().ReadBuildList();
        engine->Assets().PreloadSettings();
        engine->Scenes().LoadSceneNow(engine->Scenes().BuildList().front());
        RunApplicationStart(engine->ActiveScene());
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // Runs frames until the level loop has played `count` levels, watching each level scene.
    // `onFrame` runs after every frame (it may push states through the cheats, as a developer would).
    std::vector<LevelWatch> Play(int count, const std::function<void()>& onFrame = {}) {
        loop = &engine->AddModule<app::LevelLoop>(*engine, count, 180.0f);
        std::vector<LevelWatch> levels;
        std::uint64_t serial = 0;
        double winAt = -1;
        for (int frame = 0; frame < 60 * 400 && !loop->Done(); ++frame) {
            engine->Frame(engine->FrameTime());
            if (onFrame) onFrame();
            Scene& scene = engine->ActiveScene();
            const LevelsSwitcher* switcher = scene.FindObjectOfType<LevelsSwitcher>();
            if (!switcher) continue; // the boot scene
            const double now = engine->GetTime().RealTime();
            GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
            if (scene.Serial() != serial) {
                serial = scene.Serial();
                winAt = -1;
                LevelWatch w;
                w.scene = engine->Scenes().ActiveSceneName();
                w.templateIndex = switcher->BuiltIndex();
                w.overlayAtStart = scene.FindObjectOfType<Tutorial>() && machine->IsEmpty();
                w.moneyAtStart = CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value();
                coins.clear();
                for (Coin* coin : scene.FindObjectsOfType<Coin>()) coins.push_back({coin, coin->_cost});
                levels.push_back(w);
            }
            LevelWatch& w = levels.back();
            // A coin goes only when the player picks it.
            for (auto& [coin, cost] : coins)
                if (!coin && cost > 0) {
                    w.coinsPicked += static_cast<float>(cost);
                    cost = 0;
                }
            w.ran = w.ran || machine->Was<RunningState>();
            if (machine->WasWin() && winAt < 0) {
                w.won = true;
                winAt = now;
            }
            ClaimRewardOnClick* claim = nullptr;
            for (ClaimRewardOnClick* c : scene.FindObjectsOfType<ClaimRewardOnClick>()) claim = c;
            if (claim && w.windowOpenedAfter < 0) {
                w.windowOpenedAfter = now - winAt;
                w.windowEarly = winAt < 0 || now - winAt < kWinWindowDelay - 0.05;
                w.reward = CommonGameplayFacade::_level(engine->ActiveScene())->Reward();
            }
            if (claim && claim->IsClaimed) {
                w.claimed = true;
                int flying = 0;
                for (const FlyingUIPoolMember* icon : scene.FindObjectsOfType<FlyingUIPoolMember>()) flying += icon != nullptr;
                w.iconsInFlight = std::max(w.iconsInFlight, flying);
            }
        }
        return levels;
    }

    // UISettings.winWindowOpenDelay of the shipped settings, real seconds.
    static constexpr double kWinWindowDelay = 1.2;

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-game-loop-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    app::LevelLoop* loop = nullptr; // owned by the engine
    std::vector<std::pair<Ref<Coin>, int>> coins; // the level's coins and their value, 0 once counted
};

TEST_F(GameLoopTest, TwoLevelsFromTapToStartThroughTheClaimToTheNextTemplate) {
    test::LogCapture log;
    const std::vector<LevelWatch> levels = Play(2);
    ASSERT_TRUE(loop->Done()) << loop->Records().size() << " levels ended";
    const std::vector<app::LevelRecord>& records = loop->Records();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_GE(levels.size(), 2u);

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelWatch& w = levels[i];
        const app::LevelRecord& r = records[i];
        EXPECT_EQ(w.scene, "Game_1") << "the boot scene hands over to the game scene";
        EXPECT_TRUE(w.overlayAtStart) << "the level waits at the tap-to-start overlay";
        EXPECT_TRUE(w.ran);
        EXPECT_TRUE(w.won);
        EXPECT_EQ(r.result, "win");
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_EQ(r.templateIndex, static_cast<int>(i)) << "each win builds the next template";
        EXPECT_EQ(w.templateIndex, r.templateIndex);
        EXPECT_GE(r.place, 1);
        EXPECT_LE(r.place, 8);
        EXPECT_GT(r.seconds, 15.0);
        EXPECT_FALSE(w.windowEarly) << "the win window opened " << w.windowOpenedAfter << " s after the win";
        EXPECT_LT(w.windowOpenedAfter, kWinWindowDelay + 0.2);
        EXPECT_TRUE(w.claimed);
        EXPECT_GT(w.iconsInFlight, 0) << "coins fly after the claim";
        EXPECT_GT(w.reward, 0.0f);
        // The money rises by exactly the level reward, the air seconds paid and the coins picked.
        const float start = i == 0 ? 0.0f : static_cast<float>(records[i - 1].moneyAfter);
        EXPECT_FLOAT_EQ(w.moneyAtStart, start);
        EXPECT_EQ(static_cast<double>(r.moneyAfter),
                  std::nearbyint(start + w.reward + static_cast<float>(r.airSecondsPaid) + w.coinsPicked));
    }
    EXPECT_GT(records[0].airSecondsPaid + records[1].airSecondsPaid, 0.0) << "the crests gave real air time";
    // The third scene is the next level, built from the third template.
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[2].templateIndex, 2);

    // The stored values and the analytics table agree with the summary.
    KeyValueStore& store = engine->Store();
    EXPECT_EQ(store.GetInt(kPrefsStore, GameProgressionDatabase::kMoneyKey, -1), records[1].moneyAfter);
    EXPECT_EQ(store.GetInt(kSaveStore, GameProgressionDatabase::kPassedLevelsKey, -1), 2);
    EXPECT_EQ(store.GetInt(kSaveStore, "LastShuffledIndexLevels", -1), 2);
    Database reader(dir / kSaveFileName);
    Statement wins = reader.Prepare("SELECT count(*) FROM analytics_events WHERE name = 'level_finish' AND "
                                    "json_extract(params, '$.result') = 'win'");
    ASSERT_TRUE(wins.Step());
    EXPECT_EQ(wins.ColumnInt64(0), 2);
    Statement starts = reader.Prepare("SELECT count(*) FROM analytics_events WHERE name = 'level_start' AND "
                                      "json_extract(params, '$.level_number') IN ('2', '3')");
    ASSERT_TRUE(starts.Step());
    EXPECT_EQ(starts.ColumnInt64(0), 2) << "the second and the third level were started";

    const std::string json = app::LevelLoop::Json(records);
    EXPECT_NE(json.find("\"number\": 1, \"template\": 0, \"result\": \"win\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"money\": " + std::to_string(records[1].moneyAfter) + "}"), std::string::npos) << json;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The cheat console's loss, a few seconds into the first level: the lose window opens after its
// delay, the bot's tap on its retry button reloads the scene, and the same template is built again
// with nothing passed and no reward paid.
TEST_F(GameLoopTest, ALossFromTheCheatsOpensTheLoseWindowAndTheRetryRebuildsTheSameLevel) {
    test::LogCapture log;
    double runningSince = -1;
    bool lost = false;
    Ref<GameObject> loseWindow; // the first scene's; reads as missing once that scene is gone
    bool loseWindowShown = false;
    const std::vector<LevelWatch> levels = Play(1, [&] {
        GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine->ActiveScene());
        if (!machine || !engine->ActiveScene().FindObjectOfType<LevelsSwitcher>()) return;
        if (!loseWindow && !lost)
            for (const auto& o : engine->ActiveScene().Objects())
                if (o && o->Name() == "LoseWindow") loseWindow = o.get();
        if (loseWindow && loseWindow->ActiveSelf()) loseWindowShown = true;
        if (lost) return;
        if (runningSince < 0 && machine->Was<RunningState>()) runningSince = engine->GetTime().GameTime();
        if (runningSince >= 0 && engine->GetTime().GameTime() - runningSince > 3.0) {
            lost = true;
            engine->ActiveScene().FindObjectOfType<CheatConsole>()->PushLose();
        }
    });
    ASSERT_TRUE(loop->Done());
    ASSERT_EQ(loop->Records().size(), 1u);
    const app::LevelRecord& r = loop->Records()[0];
    EXPECT_EQ(r.result, "lose");
    EXPECT_NEAR(r.seconds, 3.0, 0.1);
    EXPECT_TRUE(loseWindowShown);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_FALSE(levels[0].won);
    EXPECT_EQ(levels[1].templateIndex, levels[0].templateIndex) << "a lost level is played again";
    EXPECT_EQ(engine->Store().GetInt(kSaveStore, GameProgressionDatabase::kPassedLevelsKey, 0), 0);
    EXPECT_EQ(static_cast<double>(r.moneyAfter), std::nearbyint(static_cast<float>(r.airSecondsPaid) + levels[0].coinsPicked))
        << "no level reward after a loss";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

} // namespace
} // namespace vesk
