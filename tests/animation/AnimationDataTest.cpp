/*
 * Checks that animation settings reach the tweens they describe, whether they come from code, an
 * asset or a scene file. Tests that need their own files write them to an AssetFolder and build an
 * engine on it; the others use the fixture's engine with the shipped assets. In both cases the
 * animation types are registered before the engine is made. Tweens advance only as frames run, at
 * 1/60 s each, so the tests look at an object partway through and again after the end.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "animation/AnimationSettingsBase.h"
#include "animation/MovementAnimation.h"
#include "animation/PunchAnimation.h"
#include "animation/TweenSettings.h"
#include "animation/TweenSugar.h"
#include "platform/data/LoadError.h"
#include "platform/engine/SceneManager.h"
#include "tests/animation/AnimationFixture.h"

namespace vesk {
namespace {

class AnimationDataTest : public test::AnimationFixture {};

// A throw-away asset folder, removed with the fixture.
class AssetFolder {
public:
    // The process id keeps test runs at the same time apart, and leftovers under the same name are
    // cleared first. Both subfolders are made here because opening a file for writing does not
    // create its directory.
    explicit AssetFolder(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / ("vesk-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "settings");
    }
    ~AssetFolder() { std::filesystem::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before an
    // engine looks for it. The path must lie in one of the folders made above.
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root_ / rel) << text; }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

TEST(AnimationSettings, PresetsDefaultAndShakesComeFromTheAsset) {
    test::RegisterTypesThroughAnimation();
    AssetFolder folder("tweensettings");
    // Only some fields are given, so the checks below can tell values from the asset apart from
    // defaults, even inside one record.
    folder.Write("settings/TweenSettings.json", R"({"killDelay": 0.1,
        "UIShake": {"duration": 0.4, "amplitude": 12, "ease": "Linear", "vibrato": 20, "randomness": 90},
        "GameplayPunch": {"vibrato": 6}})");
    auto engine = test::MakeEngine(folder.Root());
    const TweenSettings* s = TweenSettings::Instance(engine->ActiveScene());
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->killDelay, 0.1f);
    EXPECT_FLOAT_EQ(s->UIPunch.duration, 0.3f);
    EXPECT_FLOAT_EQ(s->UIPunch.amplitude, 0.2f);
    EXPECT_EQ(s->UIPunch.ease, Ease::InOutSine);
    EXPECT_EQ(s->UIPunch.vibrato, 8);
    EXPECT_FLOAT_EQ(s->UIPunch.elasticity, 1);
    EXPECT_EQ(s->GameplayPunch.vibrato, 6) << "a record field set in the asset";
    EXPECT_FLOAT_EQ(s->GameplayPunch.duration, 0.2f) << "the record's other fields keep their values";
    EXPECT_EQ(s->GameplayPunch.ease, Ease::OutQuad);
    EXPECT_FLOAT_EQ(s->UIShake.amplitude, 12);
    EXPECT_EQ(s->GameplayShake.vibrato, 0) << "not in the asset";

    Transform& icon = engine->ActiveScene().CreateObject("Icon").GetTransform();
    Tween shake = TweenSugar::ShakeUI(icon);
    // Six frames are 0.1 s into a shake of 0.4 s. Twenty more make 26, past its 24.
    engine->RunFrames(6);
    EXPECT_GT(glm::length(icon.LocalPosition()), 1) << "the asset's strength";
    engine->RunFrames(20);
    EXPECT_EQ(icon.LocalPosition(), glm::vec3(0)) << "a shake ends where it began";
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(AnimationDataTest, SugarPunchesReturnAndShakesFollowTheGameStream) {
    Transform& icon = S().CreateObject("Icon").GetTransform();
    Tween punch = TweenSugar::PunchUI(icon);
    Seconds(0.1f);
    EXPECT_NE(icon.LocalScale(), glm::vec3(1));
    Seconds(0.3f);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(icon.LocalScale(), glm::vec3(1));

    // A vibrato and amplitude are set here directly, so the path depends on these values and the
    // seed, not on a preset.
    ShakeData data;
    data.duration = 0.5f;
    data.amplitude = 2;
    data.vibrato = 12;
    data.randomness = 60;
    // Seeds first, then records one position per frame. The 30 frames span the 0.5 s duration, so
    // each call starts from an icon at rest.
    auto shakePath = [&](int seed) {
        VeskMath::Seed(seed);
        std::vector<glm::vec3> path;
        TweenSugar::Shake(icon, data);
        for (int i = 0; i < 30; ++i) {
            engine->RunFrames(1);
            path.push_back(icon.LocalPosition());
        }
        return path;
    };
    const auto path = shakePath(4);
    // Exact equality is intended: the same seed must give the same shake frame by frame.
    EXPECT_EQ(shakePath(4), path);
    EXPECT_NE(shakePath(5), path);
}

TEST_F(AnimationDataTest, SettingsRecordsPlayOnATarget) {
    Transform& t = S().CreateObject("Box").GetTransform();
    t.SetPosition({1, 0, 0});
    Utilities::Move move;
    move.to = {2, 0, 0};
    Utilities::Scale scale;
    scale.to = 3;
    Utilities::Rotation rotation;
    rotation.to = {0, 0, 270};
    // The records are played through their common const base, all on one transform, so the three
    // tweens run side by side.
    const Utilities::AnimationSettingsBase* all[] = {&move, &scale, &rotation};
    for (const auto* a : all) a->Play(t);
    Seconds(0.5f);
    // From 0 to 270 degrees the short way is 90 degrees backwards; halfway that is -45, read as
    // 315.
    EXPECT_NEAR(t.EulerAngles().z, 315, 0.5f) << "the shortest way";
    // This brings the total to 1.1 s, past the end of all three.
    Seconds(0.6f);
    // The offset of 2 is added to the start at x 1.
    EXPECT_EQ(t.Position(), glm::vec3(3, 0, 0)) << "relative by default";
    // Scale ends at `to` itself: adding it to the starting 1 would have given 4.
    EXPECT_EQ(t.LocalScale(), glm::vec3(3));
    EXPECT_NEAR(t.EulerAngles().z, 270, 1e-2f);
}

// Animations placed by a scene file, with a chain and a shared duration asset.
TEST(AnimationSceneFile, LoadsFieldsChainsAndDurationAssets) {
    test::RegisterTypesThroughAnimation();
    AssetFolder folder("animscene");
    // Both ends of the range are equal, so the duration taken from it is exactly 0.25 s.
    folder.Write("settings/Short.json", R"({"value": [0.25, 0.25]})");
    // The mover's chain refers to Pop, which comes later in the list, so the reference has to
    // resolve to an object not yet read at that point. Both scenes share these objects.
    const std::string objects = R"(
      {"name": "Mover", "components": [{"type": "MovementAnimation", "_endPoint": [0, 2, 0], "_ease": "Linear",
        "isDurationDataMode": true, "_durationData": {"asset": "settings/Short.json"},
        "_onComplete": [{"ref": "Pop"}]}]},
      {"name": "Pop", "components": [{"type": "PunchAnimation", "_playMode": "PlayByScript", "to": 0.5, "_vibratio": 4}]})";
    folder.Write("scenes/Good.json", R"({"objects": [)" + objects + "]}");
    folder.Write("scenes/Bad.json", R"({"objects": [)" + objects +
                                        R"(, {"name": "Bad", "components": [{"type": "ScaleAnimation", "_loops": "many"}]}]})");
    auto engine = test::MakeEngine(folder.Root());
    // The bad scene goes first, so the good load after it also shows that a failed load leaves the
    // engine usable.
    try {
        engine->Scenes().LoadSceneNow("Bad");
        ADD_FAILURE() << "a bad field stops the load";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("_loops"), std::string::npos) << e.what();
    }
    engine->Scenes().LoadSceneNow("Good");
    GameObject* mover = engine->ActiveScene().Find("Mover");
    ASSERT_NE(mover, nullptr);
    auto* move = mover->GetComponent<MovementAnimation>();
    auto* pop = engine->ActiveScene().Find("Pop")->GetComponent<PunchAnimation>();
    ASSERT_EQ(move->_onComplete.size(), 1u);
    EXPECT_EQ(move->_onComplete[0].Get(), pop);
    EXPECT_EQ(move->CalculatedDuration(), 0.25f);
    // 0.25 s is 15 frames; one more leaves room for the move to finish and start the chain.
    engine->RunFrames(16);
    EXPECT_EQ(mover->GetTransform().Position(), glm::vec3(0, 2, 0));
    // Pop is set to PlayByScript, so the single play can be put down to the mover's completion.
    EXPECT_EQ(pop->Plays(), 1) << "restarted by the chain";
}

} // namespace
} // namespace vesk
