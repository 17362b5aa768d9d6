/*
 * Exercises the small components around a race: scenery culling, the list of active rivals, rival
 * colours, the finish bar, spline flattening and the loading of their fields from a scene file.
 * Most tests place bare objects along the x axis, wire up the references by hand, run the engine
 * to a chosen frame and read the result back. Wiring has to come before the first frame, since
 * that is when several of these components use their references. Tests that need a clean scene per
 * case, or another asset folder, tear the fixture down and start it again in the middle of the
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameplaySettings.h"
#include "core/LazySugar.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ride/Enemy.h"
#include "ride/EnemyActivator.h"
#include "ride/EnemyKiller.h"
#include "ride/Finish.h"
#include "ride/EzyScale.h"
#include "ride/FixSplinePoints.h"
#include "ride/Player.h"
#include "ride/PlayerCameraMark.h"
#include "ride/PlayerToFinishFillBar.h"
#include "ride/RacePlaceLabel.h"
#include "ride/RandomEnemyMaterial.h"
#include "ride/SmartCulling.h"
#include "ride/UnitHasher.h"
#include "tests/ride/RideFixture.h"
#include "utilities/MathSugar.h"

namespace vesk {
namespace {

// Bare riders: their unit components switch themselves off for lack of a body, leaving only
// their objects' placement and activity, which is all these helpers read.
class RaceHelpersTest : public test::RideFixture {
protected:
    RaceHelpersTest() : RideFixture("race", test::PhysicsMode::Off) {}

    // The object is placed before the component is added, so code that runs during AddComponent
    // already sees the final position.
    template <class T>
    T& Bare(const char* name, float x) {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition({x, 0, 0});
        return *o.AddComponent<T>();
    }
    // Copies the hasher's range into a vector, so that content and order can be compared in one
    // expectation.
    static std::vector<const Enemy*> Listed(const UnitHasher& hasher) {
        std::vector<const Enemy*> out;
        for (const Enemy* e : hasher.Enemies()) out.push_back(e);
        return out;
    }
};

TEST_F(RaceHelpersTest, DistanceToPlayerIsInfiniteWithoutOne) {
    Transform& post = Bare<Transform>("Post", 0).GetGameObject().GetTransform();
    post.SetPosition({3, 4, 0});
    EXPECT_EQ(MathSugar::DistanceToPlayer(post), std::numeric_limits<float>::infinity());
    Player& player = HoveringPlayer();
    player.GetTransform().SetPosition({0, 0, 0});
    // The post is 3 along x and 4 up, so the distance is sqrt(9 + 16) = 5: height counts, not only
    // the way along the track.
    EXPECT_FLOAT_EQ(MathSugar::DistanceToPlayer(post), 5.0f);
}

TEST_F(RaceHelpersTest, CullingShowsSceneryOnlyInAWindowAheadOfThePlayer) {
    const GameplaySettings& settings = GameplaySettings::InstanceOrDefaults(engine->ActiveScene());
    ASSERT_EQ(settings.cullHideSwift, -150.0f);
    ASSERT_EQ(settings.cullDistance, 500.0f);
    struct Case {
        float d;
        bool visible;
    };
    // d is the scenery's x minus the player's. Both ends of the window are exclusive: -150 and 500
    // are hidden, while -149 and 499 are shown.
    const Case cases[] = {{-151, false}, {-150, false}, {-149, true}, {0, true}, {499, true}, {500, false}, {800, false}};
    for (const Case& c : cases) {
        // A new engine for each case restarts the frame count, so UntilFrame(15) stops just after
        // a culling test, and no scenery or player is left over from the case before.
        TearDown();
        SetUp();
        Bare<Player>("Player", 100);
        SmartCulling& culling = Bare<SmartCulling>("Scenery", 100 + c.d);
        GameObject& tree = scene().CreateObject("Tree");
        GameObject& gone = scene().CreateObject("Gone");
        // The list holds a live object, one that is destroyed before the first test and an empty
        // entry. Culling has to step over the last two and still reach the tree.
        culling._culls = {&tree, &gone, nullptr};
        DestroyImmediate(gone);
        UntilFrame(15);
        EXPECT_EQ(tree.ActiveSelf(), c.visible) << c.d;
        EXPECT_EQ(culling._isVisible, c.visible) << c.d;
    }
}

TEST_F(RaceHelpersTest, CullingTestsEveryFifteenthFrameAndOnlyTogglesOnAChange) {
    Player& player = Bare<Player>("Player", 0);
    SmartCulling& culling = Bare<SmartCulling>("Scenery", 50);
    GameObject& rock = scene().CreateObject("Rock");
    culling._culls = {&rock};
    UntilFrame(15);
    ASSERT_TRUE(rock.ActiveSelf());
    // Still visible: a rock the level switched off itself stays off.
    rock.SetActive(false);
    // Frame 30 tests again and finds the scenery visible as before, so nothing is toggled and the
    // rock keeps the state it was given by hand.
    UntilFrame(30);
    EXPECT_FALSE(rock.ActiveSelf());
    // Switched back on by hand, so that the next change to hidden can be seen.
    rock.SetActive(true);

    // The scenery at 50 is now at 50 - 200 = -150 from the player, exactly the hidden end of the
    // window.
    player.GetTransform().SetPosition({200, 0, 0}); // the scenery is now far behind
    UntilFrame(44);
    EXPECT_TRUE(rock.ActiveSelf()) << "no test before frame 45";
    UntilFrame(45);
    EXPECT_FALSE(rock.ActiveSelf());
    // The distance becomes 50 - 40 = 10, back inside the window, so the test on frame 60 shows the
    // rock again.
    player.GetTransform().SetPosition({40, 0, 0});
    UntilFrame(60);
    EXPECT_TRUE(rock.ActiveSelf());
}

TEST_F(RaceHelpersTest, UnitHasherListsTheActiveRivalsThatStillExist) {
    Enemy& a = Bare<Enemy>("A", 1);
    Enemy& b = Bare<Enemy>("B", 2);
    Enemy& c = Bare<Enemy>("C", 3);
    c.GetGameObject().SetActive(false);
    // No object in this scene carries a UnitHasher, so the lookup has to create it. C is already
    // off by then and must be missing from the first list.
    UnitHasher* hasher = LazySugar::FindLazy<UnitHasher>(engine->ActiveScene());
    ASSERT_NE(hasher, nullptr);
    EXPECT_EQ(Listed(*hasher), (std::vector<const Enemy*>{&a, &b})) << "searched when created";
    engine->RunFrames(1);
    ASSERT_EQ(Listed(*hasher).size(), 2u);

    // Between two searches the reading itself leaves out what went away.
    DestroyImmediate(a.GetGameObject());
    // No frame runs between these changes and the reading below, so the stored search result still
    // dates from before them. The reading has to filter out both the destroyed rival and the
    // inactive one.
    b.GetGameObject().SetActive(false);
    EXPECT_TRUE(Listed(*hasher).empty());

    // Filtering can only shorten the list. C and D can appear only through a new search, which the
    // next frame brings.
    c.GetGameObject().SetActive(true);
    Enemy& d = Bare<Enemy>("D", 4);
    engine->RunFrames(1);
    EXPECT_EQ(Listed(*hasher), (std::vector<const Enemy*>{&c, &d})) << "searched again every frame";
    EXPECT_EQ(LazySugar::FindLazy<UnitHasher>(engine->ActiveScene()), hasher) << "one service per scene";
}

TEST_F(RaceHelpersTest, RivalsArePaintedFromTheSettingsList) {
    const std::vector<Material>& paints = GameplaySettings::InstanceOrDefaults(engine->ActiveScene()).enemyMaterials;
    ASSERT_GE(paints.size(), 3u);
    std::set<std::tuple<float, float, float>> offered;
    // Colours go into a set as plain tuples. Exact comparison of floats works because a painted
    // colour is expected to be an unchanged copy of a listed one.
    for (const Material& m : paints) offered.insert({m.color.r, m.color.g, m.color.b});
    EXPECT_EQ(offered.size(), paints.size()) << "distinct colours";

    std::set<std::tuple<float, float, float>> used;
    for (int i = 0; i < 40; ++i) {
        RandomEnemyMaterial& paint = Bare<RandomEnemyMaterial>("Rival", 0);
        MeshRenderer& body = *paint.GetGameObject().AddComponent<MeshRenderer>();
        // The colour and the reference are set after the component was added but before the frame
        // runs, and it is that frame which paints. A rival left black would fail the lookup below
        // unless black were on offer.
        body.material.color = Color{0, 0, 0, 1};
        paint._renderer = &body;
        engine->RunFrames(1);
        const Color c = body.material.color;
        EXPECT_TRUE(offered.count({c.r, c.g, c.b})) << i;
        used.insert({c.r, c.g, c.b});
    }
    // A single colour over forty rivals would mean that the pick does not vary.
    EXPECT_GT(used.size(), 1u);
}

TEST_F(RaceHelpersTest, PaintingWithoutRendererOrPaintsIsReported) {
    Bare<RandomEnemyMaterial>("NoRenderer", 0);
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("RandomEnemyMaterial on 'NoRenderer': missing _renderer"));

    TearDown();
    // An asset folder with nothing in it gives settings without any paints, which is the second
    // error case. The engine has to be started again to read from it.
    const std::filesystem::path assets = dir.string() + "-assets";
    std::filesystem::create_directories(assets);
    Start(assets.string());
    RandomEnemyMaterial& paint = Bare<RandomEnemyMaterial>("Unpainted", 0);
    MeshRenderer& body = *paint.GetGameObject().AddComponent<MeshRenderer>();
    body.material.color = Color{0.1f, 0.2f, 0.3f, 1};
    paint._renderer = &body;
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("RandomEnemyMaterial on 'Unpainted': GameplaySettings.enemyMaterials is empty"));
    // With nothing to choose from, the body keeps the colour it had.
    EXPECT_FLOAT_EQ(body.material.color.g, 0.2f);
    std::filesystem::remove_all(assets);
}

TEST_F(RaceHelpersTest, FinishBarShowsTheShareOfTheWayFromTheStart) {
    struct Case {
        float finishX, playerX, fill;
    };
    // The player always starts at x = 10, and fill is (player - start) / (finish - start), held
    // between 0 and 1. With the finish at 110, x = 60 gives 50 / 100 = 0.5, x = 200 is cut to 1
    // and x = -50 to 0.
    const Case cases[] = {
        {110, 10, 0}, {110, 60, 0.5f}, {110, 109, 0.99f}, {110, 200, 1}, {110, -50, 0},
        // The player starts on the finish line: full once level with it.
        {10, 10, 1}, {10, 30, 1}, {10, 5, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Player& player = Bare<Player>("Player", 10);
        Bare<Finish>("Finish", c.finishX);
        PlayerToFinishFillBar& bar = Bare<PlayerToFinishFillBar>("Bar", 0);
        Image& image = *bar.GetGameObject().AddComponent<Image>();
        bar._image = &image;
        // This frame must run before the player is moved: the bar takes the player's position in
        // it as the start of the way.
        engine->RunFrames(1);
        // The height and sideways offsets must not change the fill, since only x counts.
        player.GetTransform().SetPosition({c.playerX, 3, 7});
        engine->RunFrames(1);
        EXPECT_NEAR(image.fillAmount, c.fill, 1e-5f) << c.finishX << " " << c.playerX;
    }
}

TEST_F(RaceHelpersTest, FinishBarWithoutFinishIsReportedAndStaysEmpty) {
    Bare<Player>("Player", 10);
    PlayerToFinishFillBar& bar = Bare<PlayerToFinishFillBar>("Bar", 0);
    Image& image = *bar.GetGameObject().AddComponent<Image>();
    bar._image = &image;
    engine->RunFrames(2);
    EXPECT_TRUE(log.Contains("PlayerToFinishFillBar on 'Bar': no Finish in the scene"));
    EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);
}

TEST_F(RaceHelpersTest, ZTo0FlattensTheSplinePathInWorldSpace) {
    GameObject& o = scene().CreateObject("Path");
    o.GetTransform().SetPosition({1, 2, 3});
    // The turn about y makes local and world z differ: a local x of 10 adds 10 * sin(30) = 5 in
    // size to world z. Merely zeroing the local z values would therefore not give a flat path in
    // the world.
    o.GetTransform().SetEulerAngles({0, 30, 0});
    SplinePath& path = *o.AddComponent<SplinePath>();
    path.points = {{0, 0, 0}, {10, 1, 2}, {20, -1, -4}};
    // Taken before flattening, because ZTo0 changes the path's points in place and x and y must
    // come out as they were.
    const std::vector<glm::vec3> before = path.GetPoints(SplineSpace::World);
    FixSplinePoints& fix = *o.AddComponent<FixSplinePoints>();
    fix.ZTo0();
    const std::vector<glm::vec3> after = path.GetPoints(SplineSpace::World);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-4f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-4f);
        EXPECT_NEAR(after[i].z, 0.0f, 1e-4f);
    }

    FixSplinePoints& lonely = *scene().CreateObject("Lonely").AddComponent<FixSplinePoints>();
    lonely.ZTo0();
    EXPECT_TRUE(log.Contains("FixSplinePoints on 'Lonely': no SplinePath on the object"));
}

TEST_F(RaceHelpersTest, RaceComponentsTakeTheirFieldsFromTheSceneFile) {
    TearDown();
    const std::filesystem::path assets = dir.string() + "-scene";
    std::filesystem::create_directories(assets / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine starts. A ref names an object, which may be the one holding the component or one of
    // the others in the file.
    std::ofstream(assets / "scenes" / "Race.json") << R"({"objects": [
        {"name": "Poof"},
        {"name": "Rival", "components": [{"type": "MeshRenderer"},
            {"type": "Enemy", "_activationRadius": 250, "_deathFX": {"ref": "Poof"}, "_minVelocity": 30},
            {"type": "RandomEnemyMaterial", "_renderer": {"ref": "Rival"}}]},
        {"name": "Zone", "components": [{"type": "EnemyKiller"}, {"type": "EnemyActivator"}, {"type": "PlayerCameraMark"}]},
        {"name": "Crown", "components": [{"type": "EzyScale"}]},
        {"name": "Label", "components": [{"type": "Text"},
            {"type": "RacePlaceLabel", "_label": {"ref": "Label"}, "_preText": "#", "_owner": {"ref": "Rival"},
             "_crown": {"ref": "Crown"}, "_isPlayer": true, "_isAlwaysCrow": true, "_updateNow": true}]},
        {"name": "Scenery", "components": [{"type": "SmartCulling", "_culls": [{"ref": "Zone"}], "_isVisible": false}]},
        {"name": "Bar", "components": [{"type": "Image"}, {"type": "PlayerToFinishFillBar", "_image": {"ref": "Bar"}}]},
        {"name": "Path", "components": [{"type": "SplinePath", "points": [[0, 0, 1]]}, {"type": "FixSplinePoints", "_itHelpedMe": true}]},
        {"name": "Hasher", "components": [{"type": "UnitHasher"}]}]})";
    Start(assets.string());
    engine->Scenes().LoadSceneNow("Race");
    // Fetched after the load, because loading by name makes another scene the active one.
    Scene& s = scene();
    const Enemy& rival = *s.Find("Rival")->GetComponent<Enemy>();
    EXPECT_FLOAT_EQ(rival._activationRadius, 250.0f);
    EXPECT_FLOAT_EQ(rival._minVelocity, 30.0f);
    // A field that holds an object receives the named object itself. A field that holds a
    // component, such as _renderer below, receives the component of its type on that object.
    EXPECT_EQ(rival._deathFX, s.Find("Poof"));
    EXPECT_EQ(s.Find("Rival")->GetComponent<RandomEnemyMaterial>()->_renderer, s.Find("Rival")->GetComponent<MeshRenderer>());
    const GameObject& zone = *s.Find("Zone");
    EXPECT_TRUE(zone.GetComponent<EnemyKiller>() && zone.GetComponent<EnemyActivator>() && zone.GetComponent<PlayerCameraMark>());
    const RacePlaceLabel& label = *s.Find("Label")->GetComponent<RacePlaceLabel>();
    EXPECT_EQ(label._owner, &rival);
    EXPECT_EQ(label._crown, s.Find("Crown")->GetComponent<EzyScale>());
    EXPECT_EQ(label._label, s.Find("Label")->GetComponent<Text>());
    EXPECT_EQ(label._preText, "#");
    EXPECT_TRUE(label._isPlayer && label._isAlwaysCrow && label._updateNow);
    const SmartCulling& culling = *s.Find("Scenery")->GetComponent<SmartCulling>();
    ASSERT_EQ(culling._culls.size(), 1u);
    EXPECT_EQ(culling._culls[0], &zone);
    EXPECT_FALSE(culling._isVisible);
    EXPECT_EQ(s.Find("Bar")->GetComponent<PlayerToFinishFillBar>()->_image, s.Find("Bar")->GetComponent<Image>());
    EXPECT_TRUE(s.Find("Path")->GetComponent<FixSplinePoints>()->_itHelpedMe);
    EXPECT_NE(s.Find("Hasher")->GetComponent<UnitHasher>(), nullptr);
    // The folder lies beside the fixture's own directory, not inside it, so the test removes it
    // itself.
    std::filesystem::remove_all(assets);
}

} // namespace
} // namespace vesk
