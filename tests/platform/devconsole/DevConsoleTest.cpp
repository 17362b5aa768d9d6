/*
 * Checks the developer console first as a plain object and then through DevConsoleModule in a
 * headless engine. The console gathers log lines, buttons and frame figures, while the module
 * loads its settings, records each frame's time and draw calls, and turns a key press into a
 * toggle. The fixture writes a settings file into a temporary asset folder before it builds the
 * engine; a test then adds the module and taps scripted keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/devconsole/DevConsoleModule.h"
#include "platform/devconsole/DevConsoleSettings.h"
#include "platform/devconsole/DevConsoleStateProvider.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

std::vector<std::string> Labels(const DevConsole& console) {
    std::vector<std::string> out;
    for (const auto& b : console.Buttons()) out.push_back(b.label);
    return out;
}

TEST(DevConsoleTest, TogglesOpenAndClosedOnlyWhileAllowed) {
    DevConsole console;
    EXPECT_FALSE(console.IsOpen());
    // Toggle returns the resulting open state, so two calls in a row give true and then false.
    EXPECT_TRUE(console.Toggle());
    EXPECT_FALSE(console.Toggle());

    console.Open();
    // Disabling blocks both ways of opening until SetEnabled or new settings allow it again.
    console.SetEnabled(false);
    EXPECT_FALSE(console.IsOpen()) << "switching the console off closes it";
    EXPECT_FALSE(console.Open());
    EXPECT_FALSE(console.Toggle());

    DevConsoleSettings settings;
    settings.enabled = true;
    settings.toggleKey = "F1";
    settings.maxLogLines = 0;
    console.ApplySettings(settings);
    EXPECT_TRUE(console.Open());
    EXPECT_EQ(console.ToggleKey(), "F1");
    EXPECT_EQ(console.MaxLines(), 1u) << "a bad line count keeps at least one line";
}

TEST(DevConsoleTest, ButtonsRunTheirActionsInTheOrderPressed) {
    test::LogCapture quiet;
    DevConsole console;
    std::vector<std::string> ran;
    const int a = console.AddButton("A", [&ran] { ran.push_back("A"); });
    // b has to exist before the lambda that captures it by reference. Its id is filled in once
    // AddButton returns, before the button is pressed.
    int b = 0;
    b = console.AddButton("B", [&] {
        ran.push_back("B");
        console.RemoveButton(b); // a button may remove itself while it runs
    });
    // Press still returns true for this button: the exception is caught and logged, so the result
    // says that the button was found, not that its action succeeded.
    const int broken = console.AddButton("Broken", [] { throw Error("no level"); });
    console.AddButton("C", [&ran] { ran.push_back("C"); });
    EXPECT_EQ(Labels(console), (std::vector<std::string>{"A", "B", "Broken", "C"}));

    EXPECT_TRUE(console.PressLabel("C"));
    EXPECT_TRUE(console.Press(a));
    EXPECT_TRUE(console.Press(b));
    EXPECT_TRUE(console.Press(broken));
    EXPECT_TRUE(console.PressLabel("A"));
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "A", "B", "A"}));
    EXPECT_EQ(Labels(console), (std::vector<std::string>{"A", "Broken", "C"}));
    EXPECT_TRUE(quiet.Contains("Developer console button \"Broken\" failed: no level"));

    EXPECT_FALSE(console.Press(b)) << "a removed button is gone";
    EXPECT_FALSE(console.PressLabel("B"));
    console.RemoveButton(a);
    EXPECT_EQ(Labels(console), (std::vector<std::string>{"Broken", "C"}));
}

TEST(DevConsoleTest, KeepsTheRecentLogLinesWithoutTags) {
    test::LogCapture quiet;
    // With room for three lines, the fourth message pushes out the first, which leaves the warning
    // at the front.
    DevConsole console(3);
    Log::Info("<color=#FF0000>first</color>");
    Log::Warning("second");
    Log::Error("third");
    Log::Info("<b>fourth</b>");
    ASSERT_EQ(console.Lines().size(), 3u);
    EXPECT_EQ(console.Lines().front().text, "second");
    EXPECT_EQ(console.Lines().front().level, LogLevel::Warning);
    EXPECT_EQ(console.Lines().back().text, "fourth");

    // Lowering the limit trims the stored lines at once and keeps the newest.
    console.SetMaxLines(1);
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines().front().text, "fourth");
    {
        DevConsole other(5);
        Log::Info("fifth");
    }
    Log::Info("sixth"); // the destroyed console's listener is gone; this must not reach it
    EXPECT_EQ(console.Lines().back().text, "sixth");
}

TEST(DevConsoleTest, FrameTimeAveragesTheLastSixtyFrames) {
    DevConsole console;
    EXPECT_EQ(console.AverageFrameTime(), 0.0f);
    // Seventy frames go in and the window holds sixty, so the ten slow ones drop out and the
    // average is that of the later ones, 0.02.
    for (int i = 0; i < 10; ++i) console.RecordFrame(0.1f, 7);
    for (int i = 0; i < 60; ++i) console.RecordFrame(0.02f, 12);
    EXPECT_FLOAT_EQ(console.LastFrameTime(), 0.02f);
    EXPECT_NEAR(console.AverageFrameTime(), 0.02f, 1e-6f) << "the older slow frames left the window";
    EXPECT_EQ(console.DrawCalls(), 12);
    // One more frame pushes out a 0.02, which gives (59 * 0.02 + 0.62) / 60 = 1.8 / 60 = 0.03.
    console.RecordFrame(0.62f, 3);
    EXPECT_NEAR(console.AverageFrameTime(), 0.03f, 1e-6f);
}

TEST(DevConsoleTest, StateHistoryComesFromTheProvider) {
    struct Fixed : DevConsoleStateProvider {
        void StateHistory(std::vector<std::string>& out) const override { out.insert(out.end(), {"RunningState", "WinState"}); }
    };
    DevConsole console;
    // Starts with an entry to show that the caller's vector is cleared even when no provider is
    // set.
    std::vector<std::string> history{"stale"};
    console.StateHistory(history);
    EXPECT_TRUE(history.empty());
    console.SetStateProvider(std::make_unique<Fixed>());
    console.StateHistory(history);
    EXPECT_EQ(history, (std::vector<std::string>{"RunningState", "WinState"}));
}

// The module in a headless engine: settings from a temp asset folder, the key from scripted input.
class DevConsoleModuleTest : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart, and clearing the folder first removes what an
    // earlier run with the same id may have left.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("vesk-devconsole-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
    }
    // The engine goes first, while its asset folder still exists.
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    // An empty string writes no file, which leaves the console on its defaults. The temporary
    // stream closes at the end of its statement, so the text is written out before the engine
    // starts.
    void Start(const std::string& settings) {
        if (!settings.empty()) std::ofstream(root / "settings" / "DevConsoleSettings.json") << settings;
        engine = test::MakeEngine(root.string());
    }
    // Runs one frame with the key down and one with it up, so that the next tap of the same key is
    // a new press.
    void Tap(const char* key) {
        engine->GetInput().Script().PressKey(key);
        engine->Frame(1 / 60.0f);
        engine->GetInput().Script().ReleaseKey(key);
        engine->Frame(1 / 60.0f);
    }
    std::filesystem::path root;
    DevConsole console; // outlives the engine's module that reads it
    // Declared after console, so reverse destruction order ends the engine first even without the
    // reset in TearDown.
    std::unique_ptr<Engine> engine;
};

TEST_F(DevConsoleModuleTest, BackquoteTogglesAndEachFrameIsRecorded) {
    Start("");
    // A callback supplies the count here, so the test needs no renderer.
    engine->AddModule<DevConsoleModule>(engine->Services(), console).SetDrawCallSource([] { return 42; });
    Tap("`");
    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(console.DrawCalls(), 42);
    EXPECT_FLOAT_EQ(console.LastFrameTime(), 1 / 60.0f);
    Tap("A");
    EXPECT_TRUE(console.IsOpen()) << "other keys leave it alone";
    Tap("`");
    EXPECT_FALSE(console.IsOpen());
}

TEST_F(DevConsoleModuleTest, SettingsFileSetsTheKeyAndAccess) {
    Start(R"({"toggleKey": "F1", "enabled": false, "maxLogLines": 50})");
    engine->AddModule<DevConsoleModule>(engine->Services(), console);
    EXPECT_EQ(console.MaxLines(), 50u);
    // The key matches the settings, so it is the enabled flag alone that keeps the console shut.
    Tap("F1");
    EXPECT_FALSE(console.IsOpen()) << "switched off in its settings";
    console.SetEnabled(true);
    // A key from the settings replaces the default one instead of adding to it.
    Tap("`");
    EXPECT_FALSE(console.IsOpen());
    Tap("F1");
    EXPECT_TRUE(console.IsOpen());
}

TEST_F(DevConsoleModuleTest, BadSettingsAreReportedAndTheDefaultsKept) {
    // A number where a string belongs. Adding the module must not throw; it logs a single error
    // that names the file and the field.
    Start(R"({"toggleKey": 5})");
    test::LogCapture log;
    engine->AddModule<DevConsoleModule>(engine->Services(), console);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("settings/DevConsoleSettings.json"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("toggleKey"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(console.ToggleKey(), "`");
}

TEST_F(DevConsoleModuleTest, EachEngineHasOneConsoleItsScenesReach) {
    Start(R"({"toggleKey": "F1"})");
    DevConsoleModule& module = engine->AddModule<DevConsoleModule>(engine->Services(), console);
    EXPECT_EQ(&engine->ActiveScene().Services().GetConsole(), &console);
    // The refusal leaves the first module in place, which FindModule confirms.
    EXPECT_THROW(engine->AddModule<DevConsoleModule>(engine->Services()), Error) << "one console an engine";
    EXPECT_EQ(engine->FindModule<DevConsoleModule>(), &module);

    // Another engine beside it, on the same settings, with a console of its own module's.
    auto other = test::MakeEngine(root.string());
    // Without a console argument the module brings its own.
    DevConsole& own = other->AddModule<DevConsoleModule>(other->Services()).Console();
    EXPECT_EQ(&other->ActiveScene().Services().GetConsole(), &own);
    EXPECT_NE(&own, &console);
    EXPECT_EQ(own.ToggleKey(), "F1");
    Tap("F1");
    EXPECT_TRUE(console.IsOpen());
    EXPECT_FALSE(own.IsOpen()) << "the other engine's key is its own";

    // With no module added there is no console to hand out, and asking for one throws.
    auto bare = test::MakeEngine(root.string());
    EXPECT_THROW(bare->ActiveScene().Services().GetConsole(), Error);
}

} // namespace
} // namespace vesk
