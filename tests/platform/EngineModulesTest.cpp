/*
 * Checks how modules attached to an engine take part in its frames, scene changes and shutdown.
 * Recorder modules append their hooks and their destruction to a journal, and a Watcher component
 * appends to the same journal, so one comparison settles the order between modules and scene
 * objects. Each journal is declared before its engine, because destroying the engine still writes
 * to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

using Journal = std::vector<std::string>;

// Notes its frame and unload hooks and its destruction.
class Recorder : public EngineModule {
public:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    ~Recorder() override { journal_.push_back("~" + name_); }
    void PollInput() override { journal_.push_back(name_ + ".PollInput"); }
    void SceneUnloading(Scene& scene) override { journal_.push_back(name_ + ".SceneUnloading(" + scene.Name() + ")"); }

private:
    // Held by reference, so the journal must outlive the module: the destructor still appends to
    // it.
    Journal& journal_;
    std::string name_;
};

// Adds a helper module of its own while it is being made.
class Outer : public Recorder {
public:
    // The Recorder base is complete before Inner is added, but Outer's own AddModule call has not
    // returned yet.
    Outer(Engine& engine, Journal& journal) : Recorder(journal, "Outer") { engine.AddModule<Recorder>(journal, "Inner"); }
};

class NeverAdded : public EngineModule {};

// Watcher is added without arguments, so it reaches the journal of the running case through this
// pointer, which must be set before one of its hooks can run.
Journal* g_journal = nullptr;

// Notes the hooks a component sees when its scene goes.
class Watcher : public Component {
public:
    void OnApplicationQuit() override { g_journal->push_back("Watcher.OnApplicationQuit"); }
    void OnDisable() override { g_journal->push_back("Watcher.OnDisable"); }
    void OnDestroy() override { g_journal->push_back("Watcher.OnDestroy"); }
};

TEST(EngineModules, RunInTheOrderAddedAndAreFoundByType) {
    Journal journal;
    auto engine = test::MakeEngine();
    engine->AddModule<Recorder>(journal, "A");
    Outer& outer = engine->AddModule<Outer>(*engine, journal);
    EXPECT_EQ(engine->FindModule<Outer>(), &outer);
    EXPECT_EQ(engine->FindModule<Input>(), &engine->GetInput());
    EXPECT_EQ(engine->FindModule<NeverAdded>(), nullptr);
    engine->RunFrames(1);
    EXPECT_EQ(journal, (Journal{"A.PollInput", "Outer.PollInput", "Inner.PollInput"}))
        << "a module its constructor adds comes after it";
}

// However the game ends, modules hear of the unload before the scene's objects go, and they are
// destroyed last added first, after the scene.
TEST(EngineModules, ShutdownUnloadsTheSceneAsASceneChangeDoesThenDestroysModulesLastFirst) {
    const Journal unloadLevel{"A.SceneUnloading(Level)", "B.SceneUnloading(Level)", "Watcher.OnDisable",
                              "Watcher.OnDestroy"};
    const Journal destroyModules{"~B", "~A"};
    auto concat = [](std::initializer_list<Journal> parts) {
        Journal all;
        for (const Journal& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The engine is destroyed after each case as well, so the scene change unloads twice: Level
    // with its Watcher, then Next, which has no objects.
    const struct {
        const char* label;
        void (*end)(Engine&);
        Journal expected;
    } cases[] = {
        {"scene change", [](Engine& e) { e.Scenes().LoadEmpty("Next"); },
         concat({unloadLevel, {"A.SceneUnloading(Next)", "B.SceneUnloading(Next)"}, destroyModules})},
        {"quit", [](Engine& e) { e.Quit(); }, concat({{"Watcher.OnApplicationQuit"}, unloadLevel, destroyModules})},
        {"quit twice", [](Engine& e) { e.Quit(); e.Quit(); }, concat({{"Watcher.OnApplicationQuit"}, unloadLevel, destroyModules})},
        {"engine destroyed", [](Engine&) {}, concat({unloadLevel, destroyModules})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Journal journal;
        g_journal = &journal;
        auto engine = test::MakeEngine();
        engine->Scenes().LoadEmpty("Level");
        engine->ActiveScene().CreateObject("Watched").AddComponent<Watcher>();
        engine->RunFrames(1); // quit hooks reach started components
        // The modules join after Level is loaded and the frame has run, so the journal starts
        // without PollInput entries or an earlier unload.
        engine->AddModule<Recorder>(journal, "A");
        engine->AddModule<Recorder>(journal, "B");
        c.end(*engine);
        // The engine has to go before the comparison, since the expected entries end with the
        // module destructors.
        engine.reset();
        EXPECT_EQ(journal, c.expected);
        g_journal = nullptr;
    }
}

TEST(EngineModules, QuitKeepsTheEmptiedSceneActiveUnderItsName) {
    auto engine = test::MakeEngine();
    engine->Scenes().LoadEmpty("Level");
    Ref<GameObject> object = &engine->ActiveScene().CreateObject("Thing");
    engine->Quit();
    // Quit destroys the objects at once, with no frame in between.
    EXPECT_FALSE(object);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Level");
    // A frame after quitting must still run on the emptied scene.
    engine->RunFrames(1);
}

} // namespace
} // namespace vesk
