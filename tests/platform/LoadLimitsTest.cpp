#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformTypes.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneFile.h"
#include "platform/data/FieldTraits.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

// What one number or one nesting in a file may cost: numbers a field cannot hold, ranges that
// bound counts and lengths, and how deep objects and the files they refer to may nest.
namespace vesk {
namespace {

class LimitChain : public Asset {
public:
    Ref<LimitChain> next;
};

class LimitProbe : public Component {
public:
    float _speed = 1;
    int _count = 0;
    std::uint8_t _small = 0;
    glm::vec3 _v3{0};
    Color _tint;
    AnimationCurve _curve;
    LayerMask _mask;
    std::vector<int> _steps;
    float _length = 10;
    int _segments = 24;
    glm::vec2 _spread{0};
    Ref<GameObject> _prefab;
    Ref<LimitChain> _chain;
};

void RegisterLimitTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Asset<LimitChain>("LimitChain").Field("next", &LimitChain::next);
    r.Component<LimitProbe>("LimitProbe")
        .Field("_speed", &LimitProbe::_speed)
        .Field("_count", &LimitProbe::_count)
        .Field("_small", &LimitProbe::_small)
        .Field("_v3", &LimitProbe::_v3)
        .Field("_tint", &LimitProbe::_tint)
        .Field("_curve", &LimitProbe::_curve)
        .Field("_mask", &LimitProbe::_mask)
        .Field("_steps", &LimitProbe::_steps)
        .Field("_length", &LimitProbe::_length, Within{0, 20000})
        .Field("_segments", &LimitProbe::_segments, Within{3, 256})
        .Field("_spread", &LimitProbe::_spread, Within{-1, 1})
        .Field("_prefab", &LimitProbe::_prefab)
        .Field("_chain", &LimitProbe::_chain);
}

// `levels` objects named <prefix><level>, each the only child of the one before, the innermost
// holding `inner` (a JSON object's keys, may be empty).
std::string NestedObjects(int levels, const std::string& inner = "", const std::string& prefix = "L") {
    std::string text;
    for (int i = 1; i < levels; ++i) text += "{\"name\": \"" + prefix + std::to_string(i) + "\", \"children\": [";
    text += "{\"name\": \"" + prefix + std::to_string(levels) + "\"" + (inner.empty() ? "" : ", " + inner) + "}";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// The JSON pointer of the object at `level` (1 is the root) of NestedObjects under "/objects/0".
std::string NestedPointer(int level) {
    std::string p = "/objects/0";
    for (int i = 1; i < level; ++i) p += "/children/0";
    return p;
}

const std::string kTooDeep = "objects nest deeper than 256 levels (counting the prefabs and assets they refer to)";

class LoadLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterLimitTypes();
        root = std::filesystem::temp_directory_path() /
               ("vesk-limits-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        for (const char* dir : {"scenes", "prefabs", "settings", "chain"}) std::filesystem::create_directories(root / dir);
        engine = test::MakeEngine(root.string());
        Write("scenes/Keep.json", R"({"objects": [{"name": "Keeper"}]})");
        engine->Scenes().LoadSceneNow("Keep");
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // Loading `json` as scenes/Bad.json fails with exactly `problem` at `pointer` of `file`; the
    // scene that ran before stays whole and no prefab template is left half-made.
    void ExpectRefused(const std::string& json, const std::string& file, const std::string& pointer,
                       const std::string& problem) {
        Write("scenes/Bad.json", json);
        try {
            engine->Scenes().LoadSceneNow("Bad");
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.JsonPath(), pointer);
            EXPECT_EQ(e.Problem(), problem);
        }
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Keep");
        EXPECT_NE(engine->ActiveScene().Find("Keeper"), nullptr);
        EXPECT_TRUE(engine->Assets().Templates().Objects().empty());
    }

    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
};

struct BadNumber {
    const char* what;
    const char* component; // a field of one LimitProbe ("_name": ...), or keys of the object
    const char* pointer;   // below the object, "" for a syntax error of the file
    const char* problem;
};

const BadNumber kBadNumbers[] = {
    {"beyond a double", R"("_speed": 1e400)", "", "line 1, column 76: number overflow parsing '1e400'"},
    {"beyond a float", R"("_speed": 1e39)", "/components/0/_speed",
     "expected a number within the float range (about -3.4e+38..3.4e+38), got 1e+39"},
    {"beyond a float in a vector", R"("_v3": [0, 0, -4e38])", "/components/0/_v3/2",
     "expected a number within the float range (about -3.4e+38..3.4e+38), got -4e+38"},
    {"beyond a float in a colour", R"("_tint": [1, 1e39, 1])", "/components/0/_tint/1",
     "expected a number within the float range (about -3.4e+38..3.4e+38), got 1e+39"},
    {"beyond a float in a curve", R"("_curve": [[0, 0], [1e39, 1]])", "/components/0/_curve/1/0",
     "expected a number within the float range (about -3.4e+38..3.4e+38), got 1e+39"},
    {"above an int", R"("_count": 3000000000)", "/components/0/_count",
     "expected an integer in -2147483648..2147483647, got 3000000000"},
    {"below an int", R"("_count": -3000000000)", "/components/0/_count",
     "expected an integer in -2147483648..2147483647, got -3000000000"},
    {"above every 64-bit signed integer", R"("_count": 18446744073709551615)", "/components/0/_count",
     "expected an integer in -2147483648..2147483647, got 18446744073709551615"},
    {"negative for an unsigned byte", R"("_small": -1)", "/components/0/_small", "expected an integer in 0..255, got -1"},
    {"an int in an array", R"("_steps": [1, 4294967299])", "/components/0/_steps/1",
     "expected an integer in -2147483648..2147483647, got 4294967299"},
    {"a layer that would wrap to 3", R"("_mask": [4294967299])", "/components/0/_mask/0",
     "expected a layer number 0..31, got 4294967299"},
    {"a count above its range", R"("_segments": 20000)", "/components/0/_segments", "expected an integer in 3..256, got 20000"},
    {"a count that an int cannot hold", R"("_segments": 2147483648)", "/components/0/_segments",
     "expected an integer in 3..256, got 2147483648"},
    {"a count below its range", R"("_segments": 2)", "/components/0/_segments", "expected an integer in 3..256, got 2"},
    {"a length above its range", R"("_length": 1e9)", "/components/0/_length", "expected a number in 0..20000, got 1e+09"},
    {"a length below its range", R"("_length": -0.5)", "/components/0/_length", "expected a number in 0..20000, got -0.5"},
    {"a ranged vector", R"("_spread": [0, 1.5])", "/components/0/_spread/1", "expected a number in -1..1, got 1.5"},
    {"an object layer that would wrap to 3", R"("layer": 4294967299)", "/layer", "expected a layer number 0..31, got 4294967299"},
    {"a position beyond any track", R"("transform": {"position": [1e38, 0, 0]})", "/transform/position/0",
     "expected a number in -100000..100000, got 1e+38"},
    {"a scale beyond a float", R"("transform": {"scale": [1, 1, 1e39]})", "/transform/scale/2",
     "expected a number within the float range (about -3.4e+38..3.4e+38), got 1e+39"},
};

TEST_F(LoadLimitsTest, NumbersAFieldCannotHoldOrOutsideItsRangeFailNamingFileFieldAndRange) {
    for (const BadNumber& bad : kBadNumbers) {
        SCOPED_TRACE(bad.what);
        const bool field = std::string(bad.component).starts_with("\"_");
        const std::string body = field ? R"("components": [{"type": "LimitProbe", )" + std::string(bad.component) + "}]"
                                       : std::string(bad.component);
        const std::string json = R"({"objects": [{"name": "A", )" + body + "}]}";
        ExpectRefused(json, "scenes/Bad.json", bad.pointer[0] ? "/objects/0" + std::string(bad.pointer) : "", bad.problem);
    }
}

TEST_F(LoadLimitsTest, NumbersAtTheEndsOfTheirRangesLoad) {
    Write("scenes/Edges.json", R"({"objects": [{"name": "A", "layer": 31,
        "transform": {"position": [-100000, 100000, 0], "scale": [3.4e38, 1, 1]},
        "components": [{"type": "LimitProbe", "_speed": -3.4e38, "_count": -2147483648, "_small": 255,
                        "_steps": [2147483647], "_mask": [0, 31], "_segments": 256, "_length": 20000, "_spread": [-1, 1]}]}]})");
    engine->Scenes().LoadSceneNow("Edges");
    GameObject* a = engine->ActiveScene().Find("A");
    ASSERT_NE(a, nullptr);
    const LimitProbe& p = *a->GetComponent<LimitProbe>();
    EXPECT_EQ(a->Layer(), 31);
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(-100000, 100000, 0));
    EXPECT_FLOAT_EQ(p._speed, -3.4e38f);
    EXPECT_EQ(p._count, -2147483648);
    EXPECT_EQ(p._small, 255);
    EXPECT_EQ(p._steps, std::vector<int>{2147483647});
    EXPECT_EQ(p._mask.value, (1u << 0) | (1u << 31));
    EXPECT_EQ(p._segments, 256);
    EXPECT_EQ(p._length, 20000);
    EXPECT_EQ(p._spread, glm::vec2(-1, 1));
}

// A bad number in a settings asset fails its load whole: nothing is kept, and the next load of
// the mended file reads it.
TEST_F(LoadLimitsTest, ABadNumberInAnAssetKeepsNothingOfIt) {
    Write("chain/A.json", R"({"next": {"asset": "chain/B.json"}})");
    Write("chain/B.json", R"({"next": null, "bogus": 1e400})");
    const RecordType& chain = *TypeRegistry::Get().Find<LimitChain>();
    try {
        engine->Assets().LoadAsset("chain/A.json", chain);
        ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "chain/B.json");
        EXPECT_EQ(e.Problem(), "line 1, column 25: number overflow parsing '1e400'");
    }
    Write("chain/B.json", R"({"next": null})");
    auto* a = dynamic_cast<LimitChain*>(engine->Assets().LoadAsset("chain/A.json", chain));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->next);
}

TEST_F(LoadLimitsTest, ObjectsNestUpTo256Levels) {
    Write("scenes/Deep.json", R"({"objects": [)" + NestedObjects(256) + "]}");
    engine->Scenes().LoadSceneNow("Deep");
    GameObject* inner = engine->ActiveScene().Find("L256");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->ActiveInHierarchy());
    engine->RunFrames(1);
    // Leaving the scene frees the whole tree.
    engine->Scenes().LoadSceneNow("Keep");
    EXPECT_EQ(engine->ActiveScene().Find("L256"), nullptr);
}

// Deeper trees are one load error at the first object too deep, however deep the file goes (a
// hundred thousand levels would overflow the stack of a recursive reader).
TEST_F(LoadLimitsTest, DeeperObjectsFailAtTheFirstLevelTooDeep) {
    for (int levels : {257, 100000}) {
        SCOPED_TRACE(levels);
        ExpectRefused(R"({"objects": [)" + NestedObjects(levels) + "]}", "scenes/Bad.json", NestedPointer(257), kTooDeep);
    }
}

// A prefab instance continues the levels of the object that holds it, through any chain of prefab
// files, and a template loaded before for a shallower place does not fit a deeper one.
TEST_F(LoadLimitsTest, PrefabInstancesCountTheLevelsOfTheirPlace) {
    constexpr int kChain = 300;
    for (int i = 0; i < kChain; ++i)
        Write("prefabs/P" + std::to_string(i) + ".json",
              R"({"name": "P)" + std::to_string(i) + R"(", "children": [{"prefab": "prefabs/P)" + std::to_string(i + 1) + R"(.json"}]})");
    Write("prefabs/P" + std::to_string(kChain) + ".json", R"({"name": "End"})");
    // Level 1 is the scene's instance of P0; P0's child instance of P1 is level 2, and so on.
    Write("scenes/Bad.json", R"({"objects": [{"prefab": "prefabs/P0.json"}]})");
    try {
        engine->Scenes().LoadSceneNow("Bad");
        ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "prefabs/P255.json");
        EXPECT_EQ(e.JsonPath(), "/children/0");
        EXPECT_EQ(e.Problem(), kTooDeep);
    }
    EXPECT_TRUE(engine->Assets().Templates().Objects().empty()) << "no template of the chain is left";

    Write("prefabs/Tall.json", NestedObjects(200, "", "T"));
    ASSERT_NE(engine->Assets().LoadPrefab("prefabs/Tall.json"), nullptr);
    const auto placed = [](int above) {
        return R"({"objects": [)" + NestedObjects(above, R"("children": [{"prefab": "prefabs/Tall.json"}])") + "]}";
    };
    // Under 56 levels the instance is level 57 and its deepest object level 256.
    Write("scenes/Fits.json", placed(56));
    engine->Scenes().LoadSceneNow("Fits");
    EXPECT_NE(engine->ActiveScene().Find("T200"), nullptr);
    engine->Scenes().LoadSceneNow("Keep");
    const size_t templates = engine->Assets().Templates().Objects().size();
    Write("scenes/Bad.json", placed(57));
    try {
        engine->Scenes().LoadSceneNow("Bad");
        ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "scenes/Bad.json");
        EXPECT_EQ(e.JsonPath(), NestedPointer(57) + "/children/0/prefab");
        EXPECT_EQ(e.Problem(), "the prefab's 200 levels of objects nest deeper than 256 levels here");
    }
    EXPECT_EQ(engine->Assets().Templates().Objects().size(), templates) << "the template itself stays";
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Keep");
}

// Assets that refer to assets count a level each, so a long chain of files ends in one error.
TEST_F(LoadLimitsTest, AChainOfAssetsEndsInOneError) {
    constexpr int kChain = 300;
    for (int i = 0; i < kChain; ++i)
        Write("chain/C" + std::to_string(i) + ".json", R"({"next": {"asset": "chain/C)" + std::to_string(i + 1) + R"(.json"}})");
    Write("chain/C" + std::to_string(kChain) + ".json", "{}");
    try {
        engine->Assets().LoadAsset("chain/C0.json", *TypeRegistry::Get().Find<LimitChain>());
        ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
        // C0 is level 1, so C256 would be level 257.
        EXPECT_EQ(e.File(), "chain/C256.json");
        EXPECT_EQ(e.JsonPath(), "");
        EXPECT_EQ(e.Problem(), kTooDeep);
    }
}

} // namespace
} // namespace vesk
