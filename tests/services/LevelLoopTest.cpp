/*
 * Plays one level scene through two wins and two reloads in a real engine, then checks the save
 * database from outside. SetUp writes a small asset folder whose three templates can be told apart
 * by name. The test notes which template was built after the start and after each reload, quits
 * during the third level and lets the engine go out of scope. Only then does it open the database
 * with plain SQLite and compare stored progress and analytics events with what was played.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/SceneLoader.h"
#include "services/ApplicationStart.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// One level scene with the game's services and three tiny level templates, in a temp asset
// folder, played through win -> reload -> win -> reload in the real frame loop.
class LevelLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughServices();
        // The process id keeps test processes that run side by side out of each other's folders;
        // remove_all clears what an earlier process with the same id may have left.
        root = std::filesystem::temp_directory_path() / ("vesk-levelloop-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const char* d : {"scenes", "prefabs", "settings"}) std::filesystem::create_directories(root / "assets" / d);
        Write("scenes/build.json", R"({"scenes": ["Boot", "Level_1"]})");
        Write("scenes/Level_1.json", R"({"objects": [
            {"name": "Services", "components": [{"type": "GameStateMachine", "_startState": "Running"}, {"type": "GameProgressionDatabase"},
                                               {"type": "Analytics"}, {"type": "SceneLoader"}]},
            {"name": "Level", "components": [{"type": "Level", "_sceneNumber": 1}, {"type": "LevelsSwitcher", "_isRandomOnLoop": false}]}]})");
        // The number is spliced into the JSON twice: for i = 2 the file names its object "Track2"
        // and places it at [0, 0, 2].
        for (int i = 1; i <= 3; ++i)
            Write("prefabs/Track" + std::to_string(i) + ".json",
                  R"({"name": "Track)" + std::to_string(i) + R"(", "transform": {"position": [0, 0, )" + std::to_string(i) + "]}}");
        Write("settings/GameplaySettings.json",
              R"({"levels": [{"asset": "prefabs/Track1.json"}, {"asset": "prefabs/Track2.json"}, {"asset": "prefabs/Track3.json"}]})");
        Write("settings/CoreSettings.json", R"({"nextLevelLoadDelay": 0.25})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The folder must already exist, since ofstream does not create it. The temporary stream is
    // closed at the end of the statement, so the text is on disk on return.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / "assets" / rel) << text; }

    // The name of the level template built into the running scene ("" when none).
    static std::string BuiltTrack(Scene& scene) {
        for (const char* name : {"Track1", "Track2", "Track3"})
            if (scene.Find(name)) return name;
        return "";
    }

    std::filesystem::path root;
};

TEST_F(LevelLoopTest, WinReloadWinReloadIsStoredAndReported) {
    test::LogCapture quiet;
    std::vector<std::string> built;
    {
        auto engine = test::MakeEngine((root / "assets").string());
        // Set before the scene loads, so progress and events from the first level on go into this
        // folder.
        engine->SetStore(KeyValueStore::Open(root / "save"));
        engine->Scenes().ReadBuildList();
        engine->Scenes().LoadSceneNow("Level_1");
        RunApplicationStart(engine->ActiveScene());
        engine->RunFrames(5);
        // Recorded once before any win, which is why two wins give three names.
        built.push_back(BuiltTrack(engine->ActiveScene()));
        for (int win = 0; win < 2; ++win) {
            CommonGameplayFacade::_stateMachine(engine->ActiveScene())->Push<WinState>();
            engine->RunFrames(3);
            CommonGameplayFacade::_sceneLoader(engine->ActiveScene())->ReloadCurrentScene();
            engine->RunFrames(30); // past the 0.25 s load delay
            EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Level_1");
            built.push_back(BuiltTrack(engine->ActiveScene()));
        }
        // The third level is neither won nor lost here; quitting is what produces its "lose/leave"
        // event.
        engine->Quit();
    }
    EXPECT_EQ(built, (std::vector<std::string>{"Track1", "Track2", "Track3"}));

    // Reopen the file as another program would.
    sqlite3* db = nullptr;
    // Fatal on failure, since every query below needs the handle. Read-only access keeps the check
    // from changing the file.
    ASSERT_EQ(sqlite3_open_v2((root / "save" / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns the first column of the first row as text, or "" when there is no row or the value
    // is NULL, so a missing key cannot pass for "0". It uses EXPECT because ASSERT works only in
    // functions returning void.
    auto scalar = [db](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Statements must be finalized before sqlite3_close, which otherwise refuses to close the
        // database.
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(scalar("SELECT value FROM kv WHERE store='save' AND key='PassedLevels'"), "2");
    EXPECT_EQ(scalar("SELECT value FROM kv WHERE store='save' AND key='LastShuffledIndexLevels'"), "2");
    // In SQL || joins strings and binds tighter than =, so the key looked up is
    // "IsLastLevelWinLevels".
    EXPECT_EQ(scalar("SELECT value FROM kv WHERE store='save' AND key='IsLastLevelWin' || 'Levels'"), "0");
    // One start for the first load and one for each of the two reloads.
    EXPECT_EQ(scalar("SELECT count(*) FROM analytics_events WHERE name='level_start'"), "3");
    // Two wins, then the quit in the third level reports a leave.
    EXPECT_EQ(scalar("SELECT group_concat(json_extract(params, '$.result') || '/' || json_extract(params, '$.progress'), ' ') "
                     "FROM (SELECT params FROM analytics_events WHERE name='level_finish' ORDER BY id)"),
              "win/100 win/100 lose/leave");
    // The newest level_start by id belongs to the level after two wins, hence number 3.
    EXPECT_EQ(scalar("SELECT json_extract(params, '$.level_number') FROM analytics_events WHERE name='level_start' ORDER BY id DESC LIMIT 1"),
              "3");
    sqlite3_close(db);
}

} // namespace
} // namespace vesk
