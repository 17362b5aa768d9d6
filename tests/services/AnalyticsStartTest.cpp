/*
 * Drives Analytics::OnApplicationStart with recording SDKs and checks three outputs: the journal
 * of SDK calls, the stored completed-level count and the log. Each test puts its inputs in place
 * first (stored numbers, environment variable, settings file, SDK readiness), then makes a scene
 * and runs the start. Table tests start a new engine per row, and their journal checks rely on
 * earlier rows' entries being gone by then. The log is shared across rows, so errors are counted
 * as a difference.
 */
#include "platform/analytics/DesktopAttributionSdk.h"
#include "tests/services/AnalyticsFixture.h"

namespace vesk::test {
namespace {

// The two keys differ, so the key that reaches the SDK tells which source it was read from.
constexpr const char* kEnvKey = "EnvKey0123456789abcdef";
constexpr const char* kAssetKey = "AssetKey0123456789abcd";

using AnalyticsStart = AnalyticsFixture;

TEST_F(AnalyticsStart, StartsTheSdksInOrderAndResetsTheCountBeforeTheFirstLevelStart) {
    // A non-zero count makes the reset to 0 visible in the store and in the event below.
    engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", 5);
    ::setenv(std::string(AttributionKey::kEnvironmentVariable).c_str(), kEnvKey, 1);
    BuildScene();
    Analytics::OnApplicationStart(engine->ActiveScene());

    EXPECT_EQ(journal, (SdkJournal{"social.Init", "social.ActivateApp", std::string("attribution.Init(") + kEnvKey + ",)",
                                   "attribution.Start"}));
    EXPECT_EQ(StoredCompletedLevels(), 0);
    EXPECT_TRUE(log.Contains("First app open!"));
    EXPECT_TRUE(log.Errors().empty());

    // Lets the scene send its level_start. The event carries 0 and not 5, which proves that the
    // reset came before it.
    RunQuarterSeconds(1);
    ASSERT_EQ(Events("level_start").size(), 1u);
    EXPECT_EQ(Events("level_start")[0]["level_count"], "0");
}

// A ready SDK skips Init, and a failed Init skips ActivateApp. In all three rows the attribution
// SDK is still started afterwards.
TEST_F(AnalyticsStart, SocialSdkIsActivatedDirectlyWhenReadyAndAFailedInitIsOnlyLogged) {
    const struct {
        const char* label;
        bool initialized;
        bool initSucceeds;
        SdkJournal social;
        size_t errors;
    } cases[] = {
        {"already initialised", true, true, {"social.ActivateApp"}, 0},
        {"init succeeds", false, true, {"social.Init", "social.ActivateApp"}, 0},
        {"init fails", false, false, {"social.Init"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StartEngine(c.initialized, c.initSucceeds);
        BuildScene();
        // The log keeps errors from earlier rows, so only the growth during this start is
        // compared.
        const size_t errorsBefore = log.Errors().size();
        Analytics::OnApplicationStart(engine->ActiveScene());
        SdkJournal expected = c.social;
        expected.insert(expected.end(), {"attribution.Init(,)", "attribution.Start"});
        EXPECT_EQ(journal, expected);
        const auto errors = log.Errors();
        // A fatal check, so errors.back() below is reached only when the expected number of errors
        // was added.
        ASSERT_EQ(errors.size() - errorsBefore, c.errors);
        if (c.errors > 0) {
            EXPECT_EQ(errors.back(), "Failed to initialise the social SDK");
        }
    }
}

// Covers the order of the key sources: a non-empty environment variable, then the settings file,
// then an empty key. A variable set to "" counts as absent, while a number in place of the string
// costs one error and leaves the key empty.
TEST_F(AnalyticsStart, DeveloperKeyComesFromTheEnvironmentOrElseTheServicesSettings) {
    const struct {
        const char* label;
        const char* env;   // nullptr: unset
        const char* asset; // nullptr: no file
        std::string key;
        size_t errors;
    } cases[] = {
        {"neither", nullptr, nullptr, "", 0},
        {"settings only", nullptr, R"({"attributionKey": "AssetKey0123456789abcd"})", kAssetKey, 0},
        {"environment wins", kEnvKey, R"({"attributionKey": "AssetKey0123456789abcd"})", kEnvKey, 0},
        {"empty environment falls back", "", R"({"attributionKey": "AssetKey0123456789abcd"})", kAssetKey, 0},
        {"broken settings", nullptr, R"({"attributionKey": 12})", "", 1},
    };
    const std::string variable(AttributionKey::kEnvironmentVariable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The variable belongs to the process and outlives a row, so a null entry has to unset it;
        // otherwise the key of "environment wins" would carry over.
        if (c.env) ::setenv(variable.c_str(), c.env, 1);
        else ::unsetenv(variable.c_str());
        // Drops the previous row's file; remove() accepts a file that does not exist.
        std::filesystem::remove(root / "settings/ServicesSettings.json");
        if (c.asset) Write("settings/ServicesSettings.json", c.asset);
        StartEngine();
        BuildScene();
        const size_t errorsBefore = log.Errors().size();
        Analytics::OnApplicationStart(engine->ActiveScene());
        // Entry 2 follows social.Init and social.ActivateApp. at() throws if the journal is
        // shorter.
        EXPECT_EQ(journal.at(2), "attribution.Init(" + c.key + ",)");
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size() - errorsBefore, c.errors);
        if (c.errors > 0) {
            EXPECT_NE(errors.back().find("ServicesSettings"), std::string::npos) << errors.back();
        }
    }
}

// Uses the real DesktopAttributionSdk in place of the recorder. The malformed key has the same
// length as the good one and differs only in its last character, so that character alone is what
// gets it refused.
TEST_F(AnalyticsStart, ShippedAttributionNeverLogsTheKey) {
    const struct {
        const char* label;
        const char* key;
        LogLevel level; // of the one attribution line
    } cases[] = {
        {"missing", "", LogLevel::Info},
        {"malformed", "EnvKey0123456789abcde!", LogLevel::Error},
        {"well formed", kEnvKey, LogLevel::Info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ::setenv(std::string(AttributionKey::kEnvironmentVariable).c_str(), c.key, 1);
        StartEngine();
        auto attribution = std::make_unique<DesktopAttributionSdk>();
        // Taken before the move below. Moving the unique_ptr hands over the same object, so the
        // reference stays usable while the engine keeps the SDK.
        DesktopAttributionSdk& sdk = *attribution;
        engine->AnalyticsSdks().SetAttribution(std::move(attribution));
        BuildScene();
        // Opened after the scene is built, so it holds only the lines of the start itself.
        LogCapture lines;
        Analytics::OnApplicationStart(engine->ActiveScene());
        EXPECT_EQ(sdk.IsStarted(), std::string(c.key) == kEnvKey);
        int attributionLines = 0;
        for (const auto& [level, line] : lines.Lines()) {
            // An empty key is skipped because find("") matches at position 0 of every line.
            if (*c.key) {
                EXPECT_EQ(line.find(c.key), std::string::npos) << line;
            }
            // Without its first letter the word matches in both "Attribution" and "attribution".
            if (line.find("ttribution") != std::string::npos) {
                ++attributionLines;
                EXPECT_EQ(level, c.level) << line;
            }
        }
        EXPECT_EQ(attributionLines, 1);
    }
}

// The scene has a Level but no Analytics. The single error names the component and the scene, and
// the SDK calls and the count reset still happen.
TEST_F(AnalyticsStart, AFirstSceneWithoutAnalyticsIsOneErrorAndTheStartGoesOn) {
    engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", 5);
    Scene& scene = engine->Scenes().LoadEmpty("Start");
    scene.CreateObject("Level").AddComponent<Level>()->_sceneNumber = 1;
    EXPECT_NO_THROW(Analytics::OnApplicationStart(engine->ActiveScene()));
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Analytics"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"Start\""), std::string::npos) << "names the scene: " << errors[0];
    EXPECT_EQ(journal, (SdkJournal{"social.Init", "social.ActivateApp", "attribution.Init(,)", "attribution.Start"}));
    EXPECT_EQ(StoredCompletedLevels(), 0);
}

TEST_F(AnalyticsStart, HidingTheGameStopsGameTimeAndShowingItResumes) {
    BuildScene();
    Analytics::OnApplicationStart(engine->ActiveScene());
    ASSERT_TRUE(social->hideGame) << "the start sequence hands the social SDK its hide-game callback";
    // The argument tells whether the game is shown: false sets the time scale to 0, true brings it
    // back to 1.
    social->hideGame(false);
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    social->hideGame(true);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

// Calls OnAppOpen by itself, which shows that the reset does not depend on the rest of the start
// sequence.
TEST_F(AnalyticsStart, OnAppOpenResetsTheCount) {
    Analytics& analytics = BuildScene();
    engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", 3);
    analytics.OnAppOpen();
    EXPECT_EQ(StoredCompletedLevels(), 0);
}

} // namespace
} // namespace vesk::test
