/*
 * Gives analytics tests a real engine on a temporary folder, with three fake SDKs that note what
 * they are asked to do. The fakes append to one shared journal, so a test can check the order of
 * calls across them, and the events fake also keeps each event's parameters. StartEngine opens the
 * save store and hands the fakes to the engine; BuildScene then adds the objects that make
 * analytics report as frames run and states are pushed. SetUp starts one engine, and a test may
 * call StartEngine again for a new one on the same save.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStateMachine.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/AttributionKey.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/Level.h"
#include "services/Analytics.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// Every SDK call of the fakes below, in call order, as "sdk.Operation(arguments)".
using SdkJournal = std::vector<std::string>;

// The constructor fixes the starting state and the outcome of Init, so a test can play an SDK that
// is ready already, one that comes up, or one that fails.
class FakeSocialSdk : public SocialSdk {
public:
    FakeSocialSdk(SdkJournal& journal, bool initialized, bool initSucceeds)
        : journal_(journal), initialized_(initialized), initSucceeds_(initSucceeds) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(InitCompleted onComplete, HideGame onHideGame) override {
        journal_.push_back("social.Init");
        initialized_ = initSucceeds_;
        hideGame = std::move(onHideGame);
        // Completion is reported inside the call and on failure too, so the caller has to ask
        // IsInitialized for the outcome. State and callback are stored first, so code run from
        // here already sees them.
        if (onComplete) onComplete();
    }
    void ActivateApp() override { journal_.push_back("social.ActivateApp"); }

    HideGame hideGame;

private:
    SdkJournal& journal_;
    bool initialized_;
    bool initSucceeds_;
};

class FakeAttributionSdk : public AttributionSdk {
public:
    explicit FakeAttributionSdk(SdkJournal& journal) : journal_(journal) {}
    void Init(std::string_view developerKey, std::string_view appId) override {
        // Both arguments go into the entry, so a swapped key and app id would show in the journal.
        journal_.push_back("attribution.Init(" + std::string(developerKey) + "," + std::string(appId) + ")");
    }
    void Start() override { journal_.push_back("attribution.Start"); }

private:
    SdkJournal& journal_;
};

struct ReportedEvent {
    std::string name;
    // An ordered list, so comparing it as a whole checks the order of the parameters too.
    EventParams params;
    /// The value of `key`, or "<absent>".
    std::string operator[](const std::string& key) const {
        // The first match counts: a key listed twice shows its earlier value.
        for (const auto& [k, v] : params)
            if (k == key) return v;
        return "<absent>";
    }
};

class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    explicit RecordingAnalyticsSdk(SdkJournal& journal) : journal_(journal) {}
    void ReportEvent(std::string_view name, const EventParams& params) override {
        journal_.push_back("events.Report(" + std::string(name) + ")");
        // The name comes in as a view that may not outlive the call, so the event keeps its own
        // copy.
        events.push_back({std::string(name), params});
    }
    void SendNow() override { journal_.push_back("events.SendNow"); }

    std::vector<ReportedEvent> events;

private:
    SdkJournal& journal_;
};

/// An engine on an empty asset folder and a fresh save store, with recording SDKs plugged in.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughServices();
        ::unsetenv(std::string(AttributionKey::kEnvironmentVariable).c_str());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run side by side out of each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("vesk-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        // Write creates files but no folders, and a stream that cannot open its file drops the
        // text silently.
        std::filesystem::create_directories(root / "settings");
        StartEngine();
    }
    void TearDown() override {
        // The engine holds the open save store, so it goes before the folder is deleted.
        engine.reset();
        ::unsetenv(std::string(AttributionKey::kEnvironmentVariable).c_str());
        std::filesystem::remove_all(root);
    }

    /// A fresh engine on the folder (settings written so far are read) and the same save store.
    void StartEngine(bool socialInitialized = false, bool socialInitSucceeds = true) {
        engine.reset();
        // Cleared after the old engine is gone, so nothing noted during its shutdown shows up in
        // the new run.
        journal.clear();
        engine = MakeEngine(root.string());
        engine->SetStore(KeyValueStore::Open(root / "save"));
        AnalyticsServices& sdks = engine->AnalyticsSdks();
        auto socialSdk = std::make_unique<FakeSocialSdk>(journal, socialInitialized, socialInitSucceeds);
        auto eventsSdk = std::make_unique<RecordingAnalyticsSdk>(journal);
        // The engine takes ownership below, so these pointers last only until the next
        // StartEngine, and `events` only until a test plugs in another sink.
        social = socialSdk.get();
        events = eventsSdk.get();
        sdks.SetSocial(std::move(socialSdk));
        sdks.SetAttribution(std::make_unique<FakeAttributionSdk>(journal));
        sdks.SetEvents(std::move(eventsSdk));
    }

    void Write(const std::string& relativePath, const std::string& text) { std::ofstream(root / relativePath) << text; }

    /// Loads an empty scene `sceneName` with a state machine, an Analytics component, a Level with
    /// `sceneNumber` (none when -1) and a progression database, created in that order.
    Analytics& BuildScene(const std::string& sceneName = "Level_3", int sceneNumber = 3) {
        Scene& scene = engine->Scenes().LoadEmpty(sceneName);
        machine = scene.CreateObject("Machine").AddComponent<GameStateMachine>();
        // Created before the database so that its win hook subscribes first. The other way round,
        // a win would be reported with the number of the next level.
        Analytics* analytics = scene.CreateObject("Analytics").AddComponent<Analytics>();
        if (sceneNumber != -1) scene.CreateObject("Level").AddComponent<Level>()->_sceneNumber = sceneNumber;
        scene.CreateObject("Progress").AddComponent<GameProgressionDatabase>();
        return *analytics;
    }

    /// Runs `frames` frames of a quarter second each (exact in binary, so times add up exactly).
    void RunQuarterSeconds(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(0.25f);
    }

    // The fallback of -1 tells a count that was never stored from a stored 0.
    int StoredCompletedLevels() { return engine->Store().GetInt(kSaveStore, "CompletedLevelsCount", -1); }

    /// The events reported under `name`, in order.
    std::vector<ReportedEvent> Events(const std::string& name) const {
        std::vector<ReportedEvent> found;
        for (const ReportedEvent& e : events->events)
            if (e.name == name) found.push_back(e);
        return found;
    }

    LogCapture log;
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    // Declared after the engine and so destroyed before it, although the fakes inside the engine
    // refer to it. The engine.reset() in TearDown keeps them from outliving it.
    SdkJournal journal;
    FakeSocialSdk* social = nullptr;
    RecordingAnalyticsSdk* events = nullptr;
    GameStateMachine* machine = nullptr;
};

} // namespace vesk::test
