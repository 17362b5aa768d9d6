/*
 * Writes small JSON scenes, prefabs and settings into a temporary folder, loads them through a
 * real engine and compares the resulting objects with the text. A probe component with a field of
 * each tested kind is registered under the names the files use, so values, references and errors
 * can all be checked on it. Good files are tested for field values, for references resolved inside
 * copies and for edits of prefab instances. Bad files must name the file and the place of the
 * fault and leave running scenes, cached templates and the current frame as they were. Types have
 * to be registered before a file that names them is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/PlatformTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/SceneFile.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

enum class Mood { Calm, Angry };

// Serves as a nested record, both alone and in a list, with a reference inside it, so references
// must also be resolved and remapped below the top level of a component.
struct Tuning {
    float power = 1;
    std::vector<int> steps;
    Ref<GameObject> target;
};

class TestSettings : public Asset {
public:
    // Differs from the 20 that SetUp writes to the file, so a test can tell a loaded value from
    // the default.
    float gravity = 9.8f;
};

// The defaults differ from the values in kFullScene, so a field that was silently not read shows
// up. A new field must also be added in RegisterTestTypes, or a file that sets it is refused as
// having an unknown field.
class Probe : public Component {
public:
    bool _flag = false;
    int _count = 7;
    float _speed = 1.5f;
    std::string _label = "none";
    Mood _mood = Mood::Calm;
    glm::vec2 _v2{0};
    glm::vec3 _v3{0};
    glm::vec4 _v4{0};
    Color _tint;
    AnimationCurve _curve;
    Gradient _gradient;
    LayerMask _mask;
    Ref<GameObject> _other;
    Ref<Transform> _otherTransform;
    Ref<Probe> _peer;
    std::vector<Ref<GameObject>> _list;
    Tuning _tuning;
    std::vector<Tuning> _tunings;
    // Has the same C++ type as _other; the file decides what it means. A "ref" key gives a path to
    // an object, an "asset" key the path of a prefab file whose template it points to.
    Ref<GameObject> _prefab;
    Ref<TestSettings> _settings;
};

// Settings that list prefabs, read as the game reads its level list: on first use, from the
// Awake of a component.
class LevelList : public Asset {
public:
    // Reading this list loads each prefab it names, so one broken prefab makes the whole settings
    // read fail.
    std::vector<Ref<GameObject>> levels;
};

class LevelListReader : public Component {
public:
    void Awake() override {
        // Runs while a scene is being loaded, so the settings and the prefabs they list are read
        // from within that load. The type must already be registered, because the result of Find
        // is dereferenced.
        GetGameObject().GetScene().Services().GetAssets().LoadSettings(*TypeRegistry::Get().Find<LevelList>());
    }
};

// SetUp calls this for each test, so when several tests share a process the same types are
// registered again and again.
void RegisterTestTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The order given here is also the order in which the error for an unknown name lists the
    // choices: "Calm, Angry".
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.Record<Tuning>("Tuning").Field("power", &Tuning::power).Field("steps", &Tuning::steps).Field("target", &Tuning::target);
    r.Asset<TestSettings>("TestSettings").Field("gravity", &TestSettings::gravity);
    r.Asset<LevelList>("LevelList").Field("levels", &LevelList::levels);
    r.Component<LevelListReader>("LevelListReader");
    // The strings are the JSON keys, and the member pointers say where each value goes. Copying a
    // component relies on the same list to find the references it has to remap.
    r.Component<Probe>("Probe")
        .Field("_flag", &Probe::_flag)
        .Field("_count", &Probe::_count)
        .Field("_speed", &Probe::_speed)
        .Field("_label", &Probe::_label)
        .Field("_mood", &Probe::_mood)
        .Field("_v2", &Probe::_v2)
        .Field("_v3", &Probe::_v3)
        .Field("_v4", &Probe::_v4)
        .Field("_tint", &Probe::_tint)
        .Field("_curve", &Probe::_curve)
        .Field("_gradient", &Probe::_gradient)
        .Field("_mask", &Probe::_mask)
        .Field("_other", &Probe::_other)
        .Field("_otherTransform", &Probe::_otherTransform)
        .Field("_peer", &Probe::_peer)
        .Field("_list", &Probe::_list)
        .Field("_tuning", &Probe::_tuning)
        .Field("_tunings", &Probe::_tunings)
        .Field("_prefab", &Probe::_prefab)
        .Field("_settings", &Probe::_settings);
}

struct BadFile {
    // Shown in the trace of a failed check, so that the case in the table can be found.
    const char* what;
    const char* json;
    const char* pointer; // JSON pointer the error names ("" for syntax errors)
    const char* message; // part of the error text
};

// A throw-away asset folder filled per test.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterTestTypes();
        // The process id and the test name keep tests that run at the same time in separate
        // folders. The folder is removed first, since an earlier run with the same id and name may
        // have left files there.
        root = std::filesystem::temp_directory_path() /
               ("vesk-scenefile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        std::filesystem::create_directories(root / "settings");
        // Both files exist before the engine is made, so each test can refer to them without
        // writing them itself.
        Write("prefabs/Coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "_label": "coin"}]})");
        Write("settings/TestSettings.json", R"({"gravity": 20})");
        engine = test::MakeEngine(root.string());
    }
    void TearDown() override {
        // The engine goes first, so nothing that reads from the folder is left when the folder is
        // deleted.
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so it is closed and its text is on file by the end of the
        // statement; a load on the next line sees it. An existing file is replaced, and the folder
        // must already be there.
        std::ofstream(root / rel) << text;
    }
    // Loading `bad` (written as scenes/Bad.json) fails naming the file, the JSON path and the
    // fault, and the scene that ran before stays.
    void ExpectRefused(const BadFile& bad) {
        SCOPED_TRACE(bad.what);
        // Taken before the load because a failed load must leave this scene active; the last check
        // compares against it.
        const std::string before = engine->Scenes().ActiveSceneName();
        Write("scenes/Bad.json", bad.json);
        try {
            // The immediate load throws to its caller, which gives the test the error's parts. The
            // deferred LoadScene would only log it.
            engine->Scenes().LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "scenes/Bad.json");
            EXPECT_EQ(e.JsonPath(), bad.pointer);
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), before);
    }
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

// Sets every field of Probe once. "Rider" refers to its own child and to "Ground", which comes
// later in the text, so references can be resolved only after all objects exist. Short forms are
// covered too: a colour without alpha, a curve key of two numbers, a null list entry and an empty
// record.
constexpr const char* kFullScene = R"({
  // comments are allowed
  "objects": [
    {"name": "Rider", "layer": 8, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Probe", "_flag": true, "_count": -3, "_speed": 2, "_label": "hi", "_mood": "Angry",
                     "_v2": [1, 2], "_v3": [1, 2, 3], "_v4": [1, 2, 3, 4], "_tint": [0.5, 0.25, 1],
                     "_curve": [[0, 0], [1, 10, 0, 0]],
                     "_gradient": {"colors": [[0, 1, 0, 0], [1, 0, 0, 1]], "alphas": [[0, 1], [1, 0]]},
                     "_mask": [3, 5], "_other": {"ref": "Rider/Wheel"}, "_otherTransform": {"ref": "Ground"},
                     "_peer": {"ref": "Rider/Wheel", "component": "Probe"}, "_list": [{"ref": "Ground"}, null],
                     "_tuning": {"power": 4, "steps": [1, 2], "target": {"ref": "Ground"}},
                     "_tunings": [{"power": 5}, {}],
                     "_prefab": {"asset": "prefabs/Coin.json"}, "_settings": {"asset": "settings/TestSettings.json"}}],
     "children": [{"name": "Wheel", "active": false, "components": [{"type": "Probe", "enabled": false}]}]},
    {"name": "Ground"}
  ]})";

TEST_F(SceneFileTest, ReadsEveryFieldForm) {
    Write("scenes/Full.json", kFullScene);
    engine->Scenes().LoadSceneNow("Full");
    Scene& scene = engine->ActiveScene();
    GameObject* rider = scene.Find("Rider");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->Layer(), 8);
    // The angle is compared with a tolerance because turning degrees into a rotation and back
    // rounds.
    EXPECT_NEAR(rider->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(rider->GetTransform().LocalScale(), glm::vec3(2));
    Probe* p = rider->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_count, -3);
    EXPECT_EQ(p->_speed, 2);
    EXPECT_EQ(p->_label, "hi");
    EXPECT_EQ(p->_mood, Mood::Angry);
    EXPECT_EQ(p->_v4, glm::vec4(1, 2, 3, 4));
    // The file gives three numbers for the colour; the missing alpha becomes 1.
    EXPECT_EQ(p->_tint, Color(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(p->_curve.Evaluate(1), 10);
    // The alpha keys fall from 1 at time 0 to 0 at time 1, so halfway gives 0.5.
    EXPECT_FLOAT_EQ(p->_gradient.Evaluate(0.5f).a, 0.5f);
    // The file lists layer numbers, not bits: 3 and 5 give 8 + 32 = 40.
    EXPECT_EQ(p->_mask.value, (1u << 3) | (1u << 5));
    // Find may give null, and the test keeps that as a null object so that the assertion below
    // reports it instead of crashing here.
    GameObject* wheel = rider->GetTransform().Find("Wheel") ? &rider->GetTransform().Find("Wheel")->GetGameObject() : nullptr;
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->ActiveSelf());
    EXPECT_FALSE(wheel->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(p->_other.Get(), wheel);
    EXPECT_EQ(p->_peer.Get(), wheel->GetComponent<Probe>());
    // The file names only the object; the type of the field selects which component of it is
    // meant.
    EXPECT_EQ(&p->_otherTransform->GetGameObject(), scene.Find("Ground"));
    ASSERT_EQ(p->_list.size(), 2u);
    EXPECT_EQ(p->_list[0].Get(), scene.Find("Ground"));
    // The null entry keeps its place in the list as an empty reference, so later entries would not
    // move up.
    EXPECT_FALSE(p->_list[1]);
    EXPECT_EQ(p->_tuning.power, 4);
    EXPECT_EQ(p->_tuning.steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->_tuning.target.Get(), scene.Find("Ground"));
    ASSERT_EQ(p->_tunings.size(), 2u);
    EXPECT_EQ(p->_tunings[1].power, 1) << "fields not in the file keep their C++ defaults";
    ASSERT_TRUE(p->_prefab);
    // The reference leads to the prefab's template itself, not to a copy placed in the scene.
    EXPECT_EQ(p->_prefab->GetComponent<Probe>()->_label, "coin");
    EXPECT_FALSE(p->_prefab->ActiveInHierarchy()) << "templates never wake";
    EXPECT_EQ(p->_settings->gravity, 20);
    EXPECT_EQ(p->_settings->Name(), "TestSettings");
}


// Each entry has one fault, and the pointer must match exactly. Array positions count from 0, and
// a reference or asset error points at the inner "ref" or "asset" key. In a pointer "~" is written
// "~0" and "/" is written "~1", so the key "a/b~c" becomes "a~1b~0c". In the syntax error, the
// second line has two spaces, then the brace in column 3, the name in 4 to 9, the colon in 10, a
// space in 11 and the stray brace in column 12.
const BadFile kBadFiles[] = {
    {"syntax error", "{\"objects\": [\n  {\"name\": }\n]}", "", "line 2, column 12: syntax error"},
    {"unknown component type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
     "unknown component type \"Nope\""},
    {"unknown field", R"({"objects": [{"children": [{}, {"components": [{"type": "Probe", "_restLength": 1}]}]}]})",
     "/objects/0/children/1/components/0/_restLength", "unknown field \"_restLength\" of Probe"},
    {"wrong JSON type", R"({"objects": [{"components": [{"type": "Probe", "_speed": "fast"}]}]})",
     "/objects/0/components/0/_speed", "expected a number, got a string"},
    {"float for an int", R"({"objects": [{"components": [{"type": "Probe", "_count": 1.5}]}]})",
     "/objects/0/components/0/_count", "expected an integer, got a number"},
    {"bad enum name", R"({"objects": [{"components": [{"type": "Probe", "_mood": "Sad"}]}]})",
     "/objects/0/components/0/_mood", "unknown Mood \"Sad\" (expected one of: Calm, Angry)"},
    {"short vector", R"({"objects": [{"components": [{"type": "Probe", "_v3": [1, 2]}]}]})",
     "/objects/0/components/0/_v3", "expected [x, y, z], got an array"},
    {"dangling reference", R"({"objects": [{"components": [{"type": "Probe", "_other": {"ref": "Missing/Thing"}}]}]})",
     "/objects/0/components/0/_other/ref", "reference to \"Missing/Thing\" resolves to nothing"},
    {"reference to the wrong component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "_peer": {"ref": "B"}}]}, {"name": "B"}]})",
     "/objects/0/components/0/_peer/ref", "object 'B' has no Probe"},
    {"missing prefab", R"({"objects": [{"components": [{"type": "Probe", "_prefab": {"asset": "prefabs/Gone.json"}}]}]})",
     "/objects/0/components/0/_prefab/asset", "no such prefab \"prefabs/Gone.json\""},
    {"bad nested record field", R"({"objects": [{"components": [{"type": "Probe", "_tunings": [{}, {"steps": [1, "x"]}]}]}]})",
     "/objects/0/components/0/_tunings/1/steps/1", "expected an integer, got a string"},
    {"layer out of range", R"({"objects": [{"layer": 40}]})", "/objects/0/layer", "expected a layer number 0..31"},
    {"unknown object key", R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae", "unknown object key \"nmae\""},
    {"key with '/' and '~' in it", R"({"objects": [{"a/b~c": 1}]})", "/objects/0/a~1b~0c",
     "unknown object key \"a/b~c\""},
    {"not a scene", R"([1, 2])", "", "expected a scene object"},
};

TEST_F(SceneFileTest, BadFilesFailWithFileAndPathAndLeaveTheSceneAlone) {
    test::LogCapture log;
    // Gives the refused loads a running scene to preserve; "Keeper" shows that its objects survive
    // and not just its name.
    Write("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
    engine->Scenes().LoadSceneNow("Good");
    for (const BadFile& bad : kBadFiles) {
        ExpectRefused(bad);
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Good");
        EXPECT_NE(engine->ActiveScene().Find("Keeper"), nullptr);
    }
    // A deferred load of a bad scene is one error line, and the game goes on.
    engine->Scenes().LoadScene("Bad");
    engine->RunFrames(1);
    // The capture was open during the whole table, so one error in total also shows that the loads
    // that threw logged nothing themselves.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Good");
}

TEST_F(SceneFileTest, BadPrefabNamesThePrefabFile) {
    Write("prefabs/Broken.json", R"({"name": "B", "children": [{"components": [{"type": "Probe", "_speed": true}]}]})");
    Write("scenes/UsesBroken.json", R"({"objects": [{"components": [{"type": "Probe", "_prefab": {"asset": "prefabs/Broken.json"}}]}]})");
    try {
        engine->Scenes().LoadSceneNow("UsesBroken");
        FAIL();
    } catch (const LoadError& e) {
        // The fault is reported where it has to be mended: the prefab file and a pointer from its
        // own root, not the scene that led there.
        EXPECT_EQ(e.File(), "prefabs/Broken.json");
        EXPECT_EQ(e.JsonPath(), "/children/0/components/0/_speed");
    }
    EXPECT_TRUE(engine->Assets().Templates().Objects().empty()) << "a failed prefab leaves no template behind";
}

// The file needs its own template before that template is complete. Unless the loader notices
// this, the load would call itself without end.
TEST_F(SceneFileTest, SelfReferencingPrefabIsAnError) {
    Write("prefabs/Loop.json", R"({"components": [{"type": "Probe", "_prefab": {"asset": "prefabs/Loop.json"}}]})");
    EXPECT_THROW(engine->Assets().LoadPrefab("prefabs/Loop.json"), LoadError);
}

TEST_F(SceneFileTest, BadSettingsFileFailsPreload) {
    // Replaces the good file from SetUp, so the preload meets a string where the field takes a
    // number.
    Write("settings/TestSettings.json", R"({"gravity": "down"})");
    try {
        engine->Assets().PreloadSettings();
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "settings/TestSettings.json");
        EXPECT_EQ(e.JsonPath(), "/gravity");
    }
    Write("settings/Unknown.json", "{}");
    EXPECT_THROW(engine->Assets().PreloadSettings(), LoadError);
}

// Follows references through two copies, one made from a template and one from a live object. A
// target inside the copied tree must become its counterpart in the copy, while a target outside
// stays the same.
TEST_F(SceneFileTest, InstantiateRemapsReferencesInsideTheCopy) {
    // References in a prefab are paths from its root: "Arm" is the child and "." the root itself.
    // They are placed in plain fields, in a list and in a nested record, since the remapping has
    // to reach all of these.
    Write("prefabs/Rig.json", R"({"name": "Rig",
        "components": [{"type": "Probe", "_other": {"ref": "Arm"}, "_otherTransform": {"ref": "Arm"},
                        "_peer": {"ref": "Arm"}, "_list": [{"ref": "."}], "_tuning": {"target": {"ref": "Arm"}}}],
        "children": [{"name": "Arm", "components": [{"type": "Probe", "_label": "arm"}]}]})");
    Write("scenes/Outside.json", R"({"objects": [{"name": "World"}]})");
    engine->Scenes().LoadSceneNow("Outside");
    GameObject* prefab = engine->Assets().LoadPrefab("prefabs/Rig.json");
    // The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
    GameObject& copy = engine->ActiveScene().Instantiate(*prefab, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    Probe* p = copy.GetComponent<Probe>();
    // Taken from the copy and not from the prefab; a reference left pointing into the template
    // would fail the comparisons below.
    GameObject& arm = copy.GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(p->_other.Get(), &arm);
    EXPECT_EQ(p->_otherTransform.Get(), &arm.GetTransform());
    EXPECT_EQ(p->_peer.Get(), arm.GetComponent<Probe>());
    EXPECT_EQ(p->_list[0].Get(), &copy);
    EXPECT_EQ(p->_tuning.target.Get(), &arm);
    EXPECT_EQ(arm.GetComponent<Probe>()->_label, "arm");
    // The template is inactive in the hierarchy, but a copy of it placed in the scene must not be.
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(5, 0, 0));

    // A reference out of the copied hierarchy keeps pointing at the original target.
    p->_otherTransform = Ref<Transform>(&engine->ActiveScene().Find("World")->GetTransform());
    // The source is now an object of the scene whose _otherTransform leaves its own tree for
    // "World". That reference is kept, while _other moves on to the arm of the second copy.
    GameObject& second = engine->ActiveScene().Instantiate(copy);
    EXPECT_EQ(second.GetComponent<Probe>()->_otherTransform.Get(), p->_otherTransform.Get());
    EXPECT_EQ(second.GetComponent<Probe>()->_other.Get(), &second.GetTransform().GetChild(0)->GetGameObject());
}

// A copy that fails half-way (a component that cannot be copied, deep in the tree) leaves nothing
// of itself in the scene, and nothing of it wakes.
TEST_F(SceneFileTest, AFailedCopyLeavesNothingBehind) {
    // Never registered with the type registry, unlike Probe, and this is the component on which
    // the copy fails.
    struct Uncopyable : Component {};
    Scene& scene = engine->ActiveScene();
    GameObject& original = scene.CreateObject("Original");
    original.AddComponent<Probe>();
    // Placed on a child so that the failure comes when part of the tree may already have been
    // copied, which then has to be undone.
    scene.CreateObject("Child", &original.GetTransform()).AddComponent<Uncopyable>();
    engine->RunFrames(1);
    // The object list can hold empty slots, so its size would not give the number of living
    // objects.
    const auto live = [&] {
        int n = 0;
        for (const auto& o : scene.Objects()) n += o != nullptr;
        return n;
    };
    const int before = live();
    EXPECT_THROW(engine->ActiveScene().Instantiate(original), Error);
    // Another frame gives anything left from the failed copy the chance to wake, and lets freeing
    // that is put off to the frame's end take place before the count.
    engine->RunFrames(1);
    EXPECT_EQ(live(), before);
    int originals = 0;
    for (const auto& o : scene.Objects()) originals += o && o->Name() == "Original";
    EXPECT_EQ(originals, 1);
}

// A scene places copies of a prefab and edits each one: name, placement, field values, added
// components and children; scene references reach into the copies.
TEST_F(SceneFileTest, PrefabInstancesAreCopiedEditedAndReachable) {
    // Position and scale are both set so that an instance can replace one of them and show that
    // the other is kept.
    Write("prefabs/Rig.json", R"({"name": "Rig", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
        "components": [{"type": "Probe", "_other": {"ref": "Arm"}, "_count": 1}],
        "children": [{"name": "Arm", "components": [{"type": "Probe", "_label": "arm"}]}]})");
    // An edit with a "path" goes to the child at that path within the instance, one without it to
    // the instance's root; "type" selects the component there. "Judge" reaches into the first
    // instance by its new name.
    Write("scenes/Race.json", R"({"objects": [
        {"prefab": "prefabs/Rig.json", "name": "Red", "transform": {"position": [10, 0, 0]},
         "overrides": [{"type": "Probe", "_count": 5}, {"path": "Arm", "type": "Probe", "_label": "red arm"}],
         "children": [{"name": "Flag"}]},
        {"prefab": "prefabs/Rig.json"},
        {"name": "Judge", "components": [{"type": "Probe", "_peer": {"ref": "Red/Arm", "component": "Probe"}}]}]})");
    engine->Scenes().LoadSceneNow("Race");
    Scene& scene = engine->ActiveScene();
    GameObject* red = scene.Find("Red");
    // The second instance gives no name, so it is found under the prefab's own.
    GameObject* plain = scene.Find("Rig");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(red->GetTransform().LocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(red->GetTransform().LocalScale(), glm::vec3(2, 2, 2)) << "transform keys not given keep the prefab's";
    EXPECT_EQ(red->GetComponent<Probe>()->_count, 5);
    // The edits of the first instance must not reach the template or other copies: 5 there, still
    // 1 here.
    EXPECT_EQ(plain->GetComponent<Probe>()->_count, 1);
    GameObject* redArm = scene.Find("Red/Arm");
    ASSERT_NE(redArm, nullptr);
    EXPECT_EQ(redArm->GetComponent<Probe>()->_label, "red arm");
    EXPECT_EQ(scene.Find("Rig/Arm")->GetComponent<Probe>()->_label, "arm");
    EXPECT_EQ(red->GetComponent<Probe>()->_other.Get(), redArm) << "references inside the copy point into it";
    EXPECT_NE(scene.Find("Red/Flag"), nullptr);
    EXPECT_EQ(scene.Find("Judge")->GetComponent<Probe>()->_peer.Get(), redArm->GetComponent<Probe>());
    EXPECT_TRUE(redArm->ActiveInHierarchy());
}

// Two edits of one list of references on an instance: the second replaces the list the first
// filled, whose references still wait for the end of the file; the last edit wins (and the
// sanitizer build sees any write into the replaced list's freed storage).
TEST_F(SceneFileTest, ALaterEditOfAListOfReferencesReplacesTheEarlierOne) {
    // The arm gives the edits a target inside the instance, beside the root and an object that
    // stands later in the file.
    Write("prefabs/Rig.json", R"({"name": "Rig", "components": [{"type": "Probe"}], "children": [{"name": "Arm"}]})");
    Write("scenes/Edits.json", R"({"objects": [
        {"prefab": "prefabs/Rig.json", "overrides": [
            {"type": "Probe", "_list": [{"ref": "Rig/Arm"}], "_tunings": [{"target": {"ref": "Rig"}}]},
            {"type": "Probe", "_list": [{"ref": "Judge"}, {"ref": "Rig"}, null],
             "_tunings": [{"target": {"ref": "Judge"}}, {"steps": [1], "target": {"ref": "Rig/Arm"}}]}]},
        {"name": "Judge"}]})");
    engine->Scenes().LoadSceneNow("Edits");
    Scene& scene = engine->ActiveScene();
    const Probe* p = scene.Find("Rig")->GetComponent<Probe>();
    // Three entries and not four: the later edit replaces the one-entry list of the earlier one
    // and does not add to it.
    ASSERT_EQ(p->_list.size(), 3u);
    EXPECT_EQ(p->_list[0].Get(), scene.Find("Judge"));
    EXPECT_EQ(p->_list[1].Get(), scene.Find("Rig"));
    EXPECT_FALSE(p->_list[2]);
    ASSERT_EQ(p->_tunings.size(), 2u);
    // The earlier edit aimed this same entry at "Rig". Its pending reference must not be written
    // after the later edit has replaced the record.
    EXPECT_EQ(p->_tunings[0].target.Get(), scene.Find("Judge"));
    EXPECT_EQ(p->_tunings[1].target.Get(), scene.Find("Rig/Arm"));
}

TEST_F(SceneFileTest, BadPrefabInstancesNameWhereTheyAre) {
    Write("prefabs/Rig.json", R"({"name": "Rig", "components": [{"type": "Probe"}]})");
    // The nested instance sits two levels down, so freeing the outer copy has to reach it through
    // a child.
    Write("prefabs/Nest.json", R"({"name": "Nest", "children": [{"name": "Inner", "children": [{"prefab": "prefabs/Rig.json"}]}]})");
    Write("scenes/Keep.json", R"({"objects": [{"name": "Keeper"}]})");
    engine->Scenes().LoadSceneNow("Keep");
    // Camera is a registered type, so that case fails because Rig has none and not because the
    // name is unknown. In the last two cases the number 1 stands where an object is expected,
    // after an instance was already made.
    const BadFile cases[] = {
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/None.json"}]})", "/objects/0/prefab", "no such prefab"},
        {"edit of a missing child", R"({"objects": [{"prefab": "prefabs/Rig.json", "overrides": [{"path": "Nope", "type": "Probe"}]}]})",
         "/objects/0/overrides/0", "no object at \"Nope\""},
        {"edit of a missing component", R"({"objects": [{"prefab": "prefabs/Rig.json", "overrides": [{"type": "Camera"}]}]})",
         "/objects/0/overrides/0", "has no Camera"},
        {"bad field", R"({"objects": [{"prefab": "prefabs/Rig.json", "overrides": [{"type": "Probe", "_count": "x"}]}]})",
         "/objects/0/overrides/0/_count", ""},
        {"edits without a prefab", R"({"objects": [{"name": "A", "overrides": []}]})", "/objects/0/overrides", "has no \"prefab\""},
        // The instance under a child is freed with its tree when a later part of the file fails:
        // nothing of it may stay waiting to wake.
        {"a failure after a nested instance", R"({"objects": [{"name": "Holder", "children": [{"prefab": "prefabs/Rig.json"}]}, 1]})",
         "/objects/1", "object"},
        {"a failure after a prefab holding an instance", R"({"objects": [{"prefab": "prefabs/Nest.json"}, 1]})", "/objects/1", "object"},
    };
    for (const BadFile& bad : cases) {
        ExpectRefused(bad);
        EXPECT_NE(engine->ActiveScene().Find("Keeper"), nullptr);
        EXPECT_EQ(engine->ActiveScene().Find("Rig"), nullptr) << "a failed load leaves no copy behind";
        // Anything of the failed load that still waited to wake would do so in these frames, after
        // its object was freed.
        engine->RunFrames(2);
    }
}

// A prefab that fails after others were loaded on its way (an instance, a prefab holding one, an
// asset reference, a prefab that fails itself) keeps those: they are complete and cached, and the
// files read later use them. The failing prefab is reached from settings read in an Awake.
TEST_F(SceneFileTest, PrefabsLoadedOnTheWayOutliveThePrefabThatFails) {
    // Nest holds an instance of Coin, so loading it also loads and caches the Coin template.
    Write("prefabs/Nest.json", R"({"name": "Nest", "children": [{"prefab": "prefabs/Coin.json"}]})");
    // The coin comes first, so it is loaded before the unknown component type makes this prefab
    // fail.
    Write("prefabs/BadNest.json", R"({"children": [{"prefab": "prefabs/Coin.json"}, {"components": [{"type": "NoSuchCamera"}]}]})");
    Write("settings/LevelList.json", R"({"levels": [{"asset": "prefabs/Level.json"}]})");
    Write("scenes/Game.json", R"({"objects": [{"name": "Game", "components": [{"type": "LevelListReader"}]}]})");
    // Read after each failure, to prove that the templates kept from it can still be copied.
    Write("scenes/Coins.json", R"({"objects": [{"prefab": "prefabs/Coin.json"}, {"prefab": "prefabs/Nest.json"}]})");
    // Every case loads Coin, directly or through another prefab, before it fails. In the last one
    // the error must name the nested prefab where the fault lies, not the level that uses it.
    const struct {
        const char* what;
        const char* level;   // prefabs/Level.json
        const char* failure; // the error's file and JSON path
    } cases[] = {
        {"an instance before the failure",
         R"({"children": [{"prefab": "prefabs/Coin.json"}, {"components": [{"type": "NoSuchCamera"}]}]})",
         "prefabs/Level.json: /children/1/components/0/type"},
        {"a prefab holding an instance", R"({"children": [{"prefab": "prefabs/Nest.json"}], "components": [{"type": "NoSuchCamera"}]})",
         "prefabs/Level.json: /components/0/type"},
        {"an asset reference", R"({"components": [{"type": "Probe", "_prefab": {"asset": "prefabs/Coin.json"}}, {"type": "NoSuchCamera"}]})",
         "prefabs/Level.json: /components/1/type"},
        {"a failure inside a nested prefab", R"({"children": [{"prefab": "prefabs/BadNest.json"}]})",
         "prefabs/BadNest.json: /children/1/components/0/type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("prefabs/Level.json", c.level);
        // A new engine has an empty prefab cache, so Level.json is read again with this case's
        // text and nothing from the last case counts as already loaded.
        engine = test::MakeEngine(root.string());
        {
            test::LogCapture log;
            // The load itself does not throw: the error comes up in a component's Awake and ends
            // as one line in the log.
            engine->Scenes().LoadSceneNow("Game");
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_NE(log.Errors()[0].find(std::string(c.failure) + ": unknown component type \"NoSuchCamera\""), std::string::npos)
                << log.Errors()[0];
        }
        const Scene& templates = engine->Assets().Templates();
        const GameObject* coin = engine->Assets().LoadPrefab("prefabs/Coin.json");
        // Compares addresses only, so it can tell that the cache holds a freed template without
        // touching that object.
        ASSERT_TRUE(std::any_of(templates.Objects().begin(), templates.Objects().end(), [&](const auto& o) { return o.get() == coin; }))
            << "the cached template of a prefab loaded on the way was freed";
        for (const auto& o : templates.Objects()) {
            // Looks at roots only, since the coin inside Nest is an object of its own with a
            // parent. The failed prefabs must have left no root, neither the level nor BadNest.
            if (o && !o->GetTransform().Parent()) {
                EXPECT_TRUE(o->Name() == "Coin" || o->Name() == "Nest") << "left behind: " << o->Name();
            }
        }
        engine->Scenes().LoadSceneNow("Coins");
        // Finds the coin through the cached Nest; its label then shows that the component's values
        // survived as well.
        ASSERT_NE(engine->ActiveScene().Find("Nest/Coin"), nullptr);
        EXPECT_EQ(engine->ActiveScene().Find("Nest/Coin")->GetComponent<Probe>()->_label, "coin");
    }
}

// Counts its updates into a number the test holds (the component may be gone when it looks).
class CountsUpdates : public Component {
public:
    // Must be set before the component's first update, which writes through it without a check.
    int* updates = nullptr;
    void Update() override { ++*updates; }
};

// During its Update, asks for an object's destruction (due at the frame's end), then reads a
// broken prefab into its own scene.
class FailsToReadInUpdate : public Component {
public:
    Ref<GameObject> victim;
    // Noted during the update, because after the frame the victim is gone in any case and the test
    // could no longer tell when it went.
    bool victimLivedOn = false;
    void Update() override {
        Destroy(*victim);
        // The first component is valid and the second unknown, so part of the object has been
        // built when the read fails and has to be freed in the middle of the frame.
        const auto doc = nlohmann::json::parse(R"({"components": [{"type": "Probe"}, {"type": "Nope"}]})");
        EXPECT_THROW(SceneFile::ReadPrefab(doc, GetGameObject().GetScene(), "Broken.json", nullptr), LoadError);
        // A reference turns false once its object is destroyed, so true here means that the
        // clean-up of the failed read left the pending destruction alone.
        victimLivedOn = static_cast<bool>(victim);
    }
};

// A read that fails while the frame runs frees only what it made: destructions asked for wait for
// the frame's end, and every other component still gets its one update.
TEST_F(SceneFileTest, AReadFailingDuringUpdateLeavesTheFrameAlone) {
    Scene& scene = engine->ActiveScene();
    // Created before the other two, so that their updates are still to come when the read fails.
    // An update list disturbed by it would show as a count of 0 or 2.
    auto& reader = *scene.CreateObject("Reader").AddComponent<FailsToReadInUpdate>();
    GameObject& victim = scene.CreateObject("Victim");
    int victimUpdates = 0, tailUpdates = 0;
    victim.AddComponent<CountsUpdates>()->updates = &victimUpdates;
    scene.CreateObject("Tail").AddComponent<CountsUpdates>()->updates = &tailUpdates;
    reader.victim = &victim;
    // The test's own reference, which can be asked after the frame whether the victim is gone
    // without using the object itself.
    Ref<GameObject> victimRef(&victim);
    engine->RunFrames(1);
    EXPECT_TRUE(reader.victimLivedOn) << "a destruction due at the frame's end ran during the read";
    EXPECT_EQ(victimUpdates, 1);
    EXPECT_EQ(tailUpdates, 1);
    EXPECT_FALSE(victimRef) << "destroyed at the frame's end";
    // The broken prefab has no name, and "GameObject" is the name its root would be found under.
    EXPECT_EQ(scene.Find("GameObject"), nullptr) << "nothing of the broken prefab stays";
}

// Indices follow the order of the list from 0, so three scenes have the indices 0 to 2 and
// "Level_2" is at 2. Reading the list does not need the scene files, which this test never writes.
TEST_F(SceneFileTest, BuildListReadsScenesInOrder) {
    Write("scenes/build.json", R"({"scenes": ["Start", "Level_1", "Level_2"]})");
    engine->Scenes().ReadBuildList();
    EXPECT_EQ(engine->Scenes().SceneCount(), 3);
    EXPECT_EQ(engine->Scenes().BuildIndexOf("Level_2"), 2);
    // The index equals the count, the first one out of range. It is refused at the call itself,
    // although loading by LoadScene is otherwise put off to the next frame.
    EXPECT_THROW(engine->Scenes().LoadScene(3), Error);
}

} // namespace
} // namespace vesk
