/*
 * Checks how settings assets are read from JSON files, through the facade accessors and through
 * InstanceOrDefaults. The tests write files into the fixture's asset folder, restart the engine
 * where CoreSettings must change, and compare the loaded fields. They cover absent files, absent
 * fields, nested records, separate engines and malformed input. The last test reads the shipped
 * assets instead of the temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "core/GameplaySettings.h"
#include "core/HapticSettings.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadError.h"
#include "tests/core/CoreAssetsFixture.h"

namespace vesk::settings_test {

using SettingsTest = test::CoreAssetsFixture;

TEST_F(SettingsTest, MissingAssetIsNoneAndFoundOnceItsFileAppears) {
    // The null answer is not cached: once the file is written, the same accessor loads it without
    // a restart.
    EXPECT_EQ(CommonGameplayFacade::_hapticData(engine->ActiveScene()), nullptr);
    // Returns a reference even without a file, so a caller can read default values where the
    // facade would give null.
    EXPECT_EQ(HapticSettings::InstanceOrDefaults(engine->ActiveScene()).heavyDuration, 0) << "the values of a new asset";
    Write("settings/HapticSettings.json", R"({"heavyDuration": 70, "heavyAmplitude": 255})");
    HapticSettings* loaded = CommonGameplayFacade::_hapticData(engine->ActiveScene());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->heavyDuration, 70);
    EXPECT_EQ(loaded->heavyAmplitude, 255);
    // Not named in the file, so it keeps the value of a new asset.
    EXPECT_EQ(loaded->lightDuration, 0);
    EXPECT_EQ(CommonGameplayFacade::_hapticData(engine->ActiveScene()), loaded) << "loaded once";
    EXPECT_EQ(&HapticSettings::InstanceOrDefaults(engine->ActiveScene()), loaded);
}

// Two engines on two asset folders run side by side: each scene reads the asset of its own
// engine, whichever engine asked last.
TEST_F(SettingsTest, EachEngineReadsTheSettingsOfItsOwnAssetFolder) {
    Write("settings/HapticSettings.json", R"({"heavyDuration": 70})");
    const std::filesystem::path otherRoot = root.string() + "-other";
    std::filesystem::create_directories(otherRoot / "settings");
    std::ofstream(otherRoot / "settings/HapticSettings.json") << R"({"heavyDuration": 90})";
    {
        // The inner scope ends the second engine before its folder is deleted. The check after the
        // block then shows that the first engine's settings survive the other engine's end.
        auto other = test::MakeEngine(otherRoot.string());
        // The second round repeats the first engine's read after the other engine has been asked,
        // which would expose a single instance shared by both.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(HapticSettings::InstanceOrDefaults(engine->ActiveScene()).heavyDuration, 70) << round;
            EXPECT_EQ(HapticSettings::InstanceOrDefaults(other->ActiveScene()).heavyDuration, 90) << round;
        }
    }
    std::filesystem::remove_all(otherRoot);
    EXPECT_EQ(CommonGameplayFacade::_hapticData(engine->ActiveScene())->heavyDuration, 70);
}

TEST_F(SettingsTest, CoreSettingsFieldsMissingFromTheFileKeepTheirNewAssetValues) {
    // The nested record names just one of its fields. Its other fields must keep their defaults,
    // so reading a record may not reset what the file leaves out.
    RestartWithCoreSettings(R"({"safeZoneOffset": -40, "flyingUISettings": {"startScale": 2}})");
    const CoreSettings* s = CommonGameplayFacade::_coreData(engine->ActiveScene());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->safeZoneOffset, -40);
    EXPECT_EQ(s->flyingUISettings.startScale, 2);
    EXPECT_EQ(s->flyingUISettings.animationEase, kDefaultEase);
    EXPECT_EQ(s->production.version, 1);
    EXPECT_EQ(s->nextLevelLoadDelay, 0);
    EXPECT_TRUE(s->clearTweensOnSceneExit);
    EXPECT_TRUE(s->lazyRuntimeCreationEnabled);
    EXPECT_FALSE(s->raycastDebugPauseEnabled);
    EXPECT_TRUE(s->allocationEnabled);
    EXPECT_TRUE(s->objectInteractorValidation);
    EXPECT_FALSE(s->stateMachineOptimizedMode);
    // A new asset already carries one reward chunk, 50 from level 0, so a file without the table
    // does not leave it empty.
    ASSERT_EQ(s->winReward._chunks.size(), 1u);
    EXPECT_EQ(s->winReward._chunks[0].rewardIncrease, 50);
    EXPECT_EQ(s->winReward._chunks[0].fromLevelNumber, 0);
    EXPECT_EQ(s->winReward._startOffset, 50);
}

TEST_F(SettingsTest, NestedRecordsAndLevelTemplatesAreRead) {
    // The level template is written before the settings are loaded, because loading them turns the
    // asset path into a usable template.
    Write("prefabs/Level_1.json", R"({"name": "Level_1"})");
    Write("settings/GameplaySettings.json", R"({"levels": [{"asset": "prefabs/Level_1.json"}],
        "grayDeathColor": [0.5, 0.5, 0.5], "glassWaitTime": [1, 3], "gatesStringAfter": "%"})");
    RestartWithCoreSettings(R"({"production": {"appName": "Ride", "version": 7},
        "flyingUISettings": {"animationEase": "InOutSine", "rainAmplitude": [-1, -2]},
        "winReward": {"_chunks": [{"rewardIncrease": 10, "fromLevelNumber": 0},
                                  {"rewardIncrease": 20, "fromLevelNumber": 5}],
                      "_startOffset": 5}})");
    const CoreSettings* core = CommonGameplayFacade::_coreData(engine->ActiveScene());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->production.appName, "Ride");
    EXPECT_EQ(core->production.version, 7);
    EXPECT_EQ(core->flyingUISettings.animationEase, Ease::InOutSine);
    EXPECT_EQ(core->flyingUISettings.rainAmplitude, glm::vec2(-1, -2));
    // The file lists two chunks; appending them to the default one would give three.
    ASSERT_EQ(core->winReward._chunks.size(), 2u) << "the file's table replaces the new-record chunk";
    EXPECT_EQ(core->winReward._chunks[1].fromLevelNumber, 5);
    EXPECT_EQ(core->winReward._startOffset, 5);

    const GameplaySettings* game = CommonGameplayFacade::_gameData(engine->ActiveScene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->levels.size(), 1u);
    ASSERT_TRUE(game->levels[0]);
    EXPECT_EQ(game->levels[0]->Name(), "Level_1");
    // Three numbers in the file are enough for a colour; the fourth component becomes 1.
    EXPECT_EQ(game->grayDeathColor, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(game->glassWaitTime, glm::vec2(1, 3));
    EXPECT_EQ(game->gatesStringAfter, "%");
    // This field and the next are absent from the file above and show the defaults of
    // GameplaySettings.
    EXPECT_FLOAT_EQ(game->glassSuccessFactor, 0.35f);
    EXPECT_EQ(game->updateWheelEveryFrames, 4);
}

TEST_F(SettingsTest, BadSettingsFileNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* path;
        // Only a fragment of the message, searched for as a substring, so the rest of the wording
        // may change freely.
        const char* problem;
    };
    // Values are not converted: 1 is no bool and 1.5 is no integer. An unknown enum name or field
    // name is an error too, not something to skip. Paths run from the root of the file and count
    // array elements from 0, so the first chunk is "/winReward/_chunks/0".
    const Case cases[] = {
        {R"({"safeZoneOffset": "low"})", "/safeZoneOffset", "integer"},
        {R"({"allocationEnabled": 1})", "/allocationEnabled", "bool"},
        {R"({"flyingUISettings": {"animationEase": "Bouncy"}})", "/flyingUISettings/animationEase", "Bouncy"},
        {R"({"winReward": {"_chunks": [{"rewardIncrease": 1.5}]}})", "/winReward/_chunks/0/rewardIncrease", "integer"},
        {R"({"lazyCreation": true})", "/lazyCreation", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case gets a fresh engine, so no settings from the case before are left. The call
        // stands outside the try because the error is expected on first access to the settings,
        // not at the restart.
        RestartWithCoreSettings(c.json);
        try {
            CommonGameplayFacade::_coreData(engine->ActiveScene());
            ADD_FAILURE() << "no error raised";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "settings/CoreSettings.json");
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Uses no fixture, so MakeEngine gets no folder and reads the shipped assets. These numbers have
// to be updated whenever the shipped haptic values are changed on purpose.
TEST(ShippedSettings, CoreSettingsFilesLoadWithTheirChosenValues) {
    test::RegisterTypesThroughCore();
    auto engine = test::MakeEngine();
    const HapticSettings* haptics = CommonGameplayFacade::_hapticData(engine->ActiveScene());
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(haptics->lightDuration, 20);
    EXPECT_EQ(haptics->mediumAmplitude, 120);
    EXPECT_EQ(haptics->heavyDuration, 70);
    ASSERT_NE(CommonGameplayFacade::_coreData(engine->ActiveScene()), nullptr);
    // The shipped GameplaySettings names the level templates, built of game types this binary
    // does not register: the game's own asset test loads it.
}

} // namespace vesk::settings_test
