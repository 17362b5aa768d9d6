/*
 * Checks the level events: when they are sent, their exact parameters, and the saved counters
 * behind them. A test may preset counters in the store, then builds a scene and runs one frame,
 * which sends level_start. Pushing a win or lose state, or quitting during a level, sends
 * level_finish. Two tests swap the recording sink for the stored one and read the save database
 * instead.
 */
#include <nlohmann/json.hpp>

#include <limits>

#include "platform/analytics/StoredAnalyticsSdk.h"
#include "tests/services/AnalyticsFixture.h"

namespace vesk::test {
namespace {

// The level number fills four of the fields as text and the rest but the count are fixed. The
// order matters, because tests compare the whole list.
EventParams DefaultsFor(const std::string& level, const std::string& count) {
    return {{"level_number", level}, {"level_name", level},  {"level_count", count},   {"level_diff", "normal"},
            {"level_loop", level},   {"level_random", "1"},  {"level_type", "normal"}, {"game_mode", "classic"}};
}

// Takes the base list by value, so the extra parameters are appended to a copy and come last.
EventParams With(EventParams params, const EventParams& more) {
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

using AnalyticsLevelEvents = AnalyticsFixture;

TEST_F(AnalyticsLevelEvents, StartAndWinCarryTheExactParametersInOrderAndEachIsSentAtOnce) {
    // Four passed levels make the one being played number 5. The completed count is reported as it
    // stands, 2, and is raised to 3 only after the finish event has carried it.
    engine->Store().SetInt(kSaveStore, "PassedLevels", 4);
    engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", 2);
    BuildScene();
    RunQuarterSeconds(1 + 40); // Start in the first frame, then 10 s of play
    // Entering this state sends nothing by itself, which the count of two events below confirms.
    machine->Push<RunningState>();
    machine->Push<WinState>();

    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].name, "level_start");
    EXPECT_EQ(events->events[0].params, DefaultsFor("5", "2"));
    EXPECT_EQ(events->events[1].name, "level_finish");
    // Analytics subscribed before the database, so the number is still that of the level played.
    EXPECT_EQ(events->events[1].params,
              With(DefaultsFor("5", "2"), {{"result", "win"}, {"time", "10"}, {"progress", "100"}}));
    EXPECT_EQ(journal, (SdkJournal{"events.Report(level_start)", "events.SendNow", "events.Report(level_finish)",
                                   "events.SendNow"}));
    EXPECT_EQ(StoredCompletedLevels(), 3);
}

TEST_F(AnalyticsLevelEvents, WinThenQuitSendsASecondFinishAsALeaveOfTheWonLevel) {
    BuildScene();
    RunQuarterSeconds(1);
    const int countBefore = Analytics::CompletedLevelsCount(engine->ActiveScene()).Value();
    machine->Push<WinState>();
    engine->Quit();

    const auto finishes = Events("level_finish");
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[0]["result"], "win");
    EXPECT_EQ(finishes[0]["progress"], "100");
    EXPECT_EQ(finishes[1]["result"], "win");
    EXPECT_EQ(finishes[1]["progress"], "leave");
    // On a fresh save the win carries a count of 0 and the leave a count of 1, and 2 is stored at
    // the end. Each finish reports the count first and raises it afterwards.
    EXPECT_EQ(finishes[1]["level_count"], std::to_string(countBefore + 1)) << "the count before this finish";
    EXPECT_EQ(StoredCompletedLevels(), countBefore + 2);
}

TEST_F(AnalyticsLevelEvents, FinishResultAndProgressFollowHowTheLevelEnded) {
    const struct {
        const char* label;
        bool lose;
        bool quit;
        std::vector<std::pair<std::string, std::string>> finishes; // result, progress
    } cases[] = {
        {"lose", true, false, {{"lose", "0"}}},
        {"quit while riding", false, true, {{"lose", "leave"}}},
        {"lose then quit", true, true, {{"lose", "0"}, {"lose", "leave"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new engine on the same save, so counters can carry over from case to case; only result
        // and progress are compared.
        StartEngine();
        BuildScene();
        RunQuarterSeconds(1);
        machine->Push<RunningState>();
        if (c.lose) machine->Push<LoseState>();
        if (c.quit) engine->Quit();
        const auto finishes = Events("level_finish");
        // Has to stop the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(finishes.size(), c.finishes.size());
        for (size_t i = 0; i < finishes.size(); ++i) {
            EXPECT_EQ(finishes[i]["result"], c.finishes[i].first);
            EXPECT_EQ(finishes[i]["progress"], c.finishes[i].second);
        }
    }
}

TEST_F(AnalyticsLevelEvents, TimeIsWholeSecondsOfGameTimeRoundedHalfToEven) {
    // Exact halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where rounding half
    // up would give 13 for the first.
    const struct {
        int quarterSeconds;
        float timeScale;
        const char* time;
    } cases[] = {
        {50, 1, "12"}, // 12.5 s
        {54, 1, "14"}, // 13.5 s
        {51, 1, "13"}, // 12.75 s
        {0, 1, "0"},
        {40, 0.5f, "5"}, // 10 s of real time at half speed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        StartEngine();
        BuildScene();
        // The clock starts with this frame and doesn't count it: no further frames give a time of
        // 0.
        RunQuarterSeconds(1);
        // Changed after the start, so the whole measured stretch runs at this scale: 40 × 0.25 ×
        // 0.5 = 5 s.
        engine->GetTime().SetTimeScale(c.timeScale);
        RunQuarterSeconds(c.quarterSeconds);
        machine->Push<LoseState>();
        ASSERT_EQ(Events("level_finish").size(), 1u);
        EXPECT_EQ(Events("level_finish")[0]["time"], c.time);
    }
}

TEST_F(AnalyticsLevelEvents, ASceneWithoutLevelSendsStartButNoLeaveOnQuit) {
    // The -1 leaves the Level object out of the scene.
    Analytics& analytics = BuildScene("Start", -1);
    RunQuarterSeconds(1);
    EXPECT_TRUE(analytics.IsBootScene());
    // Without a Level there is no number to fall back on, so asking for it is an error.
    EXPECT_THROW(analytics.SceneNumber(), Error);
    engine->Quit();
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].name, "level_start");
    // An empty save counts as no level passed, so the first level is number 1 with a count of 0.
    EXPECT_EQ(events->events[0].params, DefaultsFor("1", "0"));
}

TEST_F(AnalyticsLevelEvents, LevelSceneKnowsItsSceneNumber) {
    Analytics& analytics = BuildScene("Level_7", 7);
    RunQuarterSeconds(1);
    EXPECT_TRUE(analytics.IsLevelScene());
    EXPECT_EQ(analytics.SceneNumber(), 7);
}

TEST_F(AnalyticsLevelEvents, ShippedSinkStoresTheEventsInTheSaveFileInOrder) {
    // Replaces the recording sink, so from here `events` must not be used; the rows in the
    // database are read instead.
    engine->AnalyticsSdks().SetEvents(std::make_unique<StoredAnalyticsSdk>(engine->Services()));
    BuildScene();
    // Six quarter seconds after the start make 1.5 s, which rounds to the even 2 in the stored
    // time.
    RunQuarterSeconds(1 + 6);
    machine->Push<WinState>();

    Statement rows = engine->Store().Db().Prepare("SELECT name, params FROM analytics_events ORDER BY id");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.ColumnText(0), "level_start");
    // Parameters are stored as one JSON object that keeps their order, with numbers written as
    // strings.
    EXPECT_EQ(rows.ColumnText(1), R"({"level_number":"1","level_name":"1","level_count":"0","level_diff":"normal",)"
                                  R"("level_loop":"1","level_random":"1","level_type":"normal","game_mode":"classic"})");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.ColumnText(0), "level_finish");
    EXPECT_EQ(rows.ColumnText(1), R"({"level_number":"1","level_name":"1","level_count":"0","level_diff":"normal",)"
                                  R"("level_loop":"1","level_random":"1","level_type":"normal","game_mode":"classic",)"
                                  R"("result":"win","time":"2","progress":"100"})");
    EXPECT_FALSE(rows.Step());
}

// Counters a long career (or an edited save) leaves at the top of the int range stay there: the
// level number reported is never negative and the stored progress never wraps.
TEST_F(AnalyticsLevelEvents, CountersAtTheTopOfTheIntRangeStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        // With 2147483646 passed, the level played is 2147483647 and the win raises the stored
        // count to the same value. With 2147483647 passed there is no room for one more, so both
        // stay put.
        int passed;
        const char* reported; // level_number of the level played
    } cases[] = {{kMax - 1, "2147483647"}, {kMax, "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        engine->Store().SetInt(kSaveStore, "PassedLevels", c.passed);
        engine->Store().SetInt(kSaveStore, "CompletedLevelsPerSession", kMax);
        engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", kMax);
        // The cases share one engine and sink, so the events of the previous case have to go
        // before this one is counted.
        events->events.clear();
        BuildScene();
        RunQuarterSeconds(1);
        machine->Push<WinState>();

        const auto finishes = Events("level_finish");
        ASSERT_EQ(finishes.size(), 1u);
        // Checked access turns a missing start event into a test failure instead of a read past
        // the end.
        EXPECT_EQ(Events("level_start").at(0)["level_number"], c.reported);
        EXPECT_EQ(finishes[0]["level_number"], c.reported);
        EXPECT_EQ(engine->Store().GetInt(kSaveStore, "PassedLevels"), kMax);
        EXPECT_EQ(engine->Store().GetInt(kSaveStore, "CompletedLevelsPerSession"), kMax);
        EXPECT_EQ(StoredCompletedLevels(), kMax);
        EXPECT_EQ(GameProgressionDatabase::CurrentLevelNumber(engine->ActiveScene()), kMax);
    }
}

// Another program reading save.db while the win is accepted sees neither the new progress nor
// its event before the state's users are done: both are committed in one transaction.
TEST_F(AnalyticsLevelEvents, AWinsProgressAndItsFinishEventAreCommittedTogether) {
    engine->AnalyticsSdks().SetEvents(std::make_unique<StoredAnalyticsSdk>(engine->Services()));
    BuildScene();
    RunQuarterSeconds(1);
    // Opens its own connection for each call, because a separate connection sees only committed
    // data while the engine's own would also see its open transaction. The result is two counts,
    // stored progress and finish events, such as "0,0".
    auto seenOutside = [this] {
        Database reader(root / "save" / kSaveFileName);
        Statement q = reader.Prepare("SELECT (SELECT count(*) FROM kv WHERE key = 'PassedLevels'), "
                                     "(SELECT count(*) FROM analytics_events WHERE name = 'level_finish')");
        EXPECT_TRUE(q.Step());
        return std::to_string(q.ColumnInt64(0)) + "," + std::to_string(q.ColumnInt64(1));
    };
    std::string duringWin;
    // Subscribed last, so it runs after the database's and the analytics' win hooks.
    machine->On<WinState>([&] { duringWin = seenOutside(); });
    machine->Push<WinState>();
    EXPECT_EQ(duringWin, "0,0") << "part of the win was committed before the rest";
    // By the time Push returns the transaction is committed, and both rows appear together.
    EXPECT_EQ(seenOutside(), "1,1");
    // The read from outside in the middle of the transaction must not have led to a logged error
    // either.
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace vesk::test
