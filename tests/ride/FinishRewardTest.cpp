#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GameplaySettings.h"
#include "core/MainCameraMark.h"
#include "platform/render/Camera.h"
#include "gameplay/Destructable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "ride/FinishReward.h"
#include "tests/interface/CoinBurstRig.h"
#include "tests/ride/TrackRig.h"

namespace vesk {
namespace {

// The finish line with coin bursts of CoinBurstRig's shape and the glass wait of a new
// GameplaySettings asset (1.7 to 2.5 s).
class FinishRewardTest : public test::TrackFixture {
protected:
    static constexpr float kShortestWait = 1.7f;
    static constexpr float kLongestWait = 2.5f;

    void SetUp() override {
        std::filesystem::create_directories(dir / "settings");
        std::ofstream(dir / "settings/CoreSettings.json") << "{" << test::CoinBurstRig::kBunchData << "}";
        TrackFixture::SetUp();
        coins.Build(*engine);
    }

    /// A breakable glass on the line: a trigger zone with a kinematic body and, when asked, a Destructable.
    FinishReward& Glass(const glm::vec3& position, bool destructable = true) {
        GameObject& glass = Zone("Glass", position);
        glass.AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (destructable) glass.AddComponent<Destructable>();
        return *glass.AddComponent<FinishReward>();
    }
    static int Seconds(float s) { return static_cast<int>(s / kStep + 0.5f); }

    test::CoinBurstRig coins;
};

TEST_F(FinishRewardTest, AGlassWithTheBonusBreaksAfterItsWaitAndPaysOnceAndOnlyForThePlayer) {
    FinishReward& glass = Glass({0, 0, 0});
    Unit& rival = Rider<Unit>({-10, 0, 0});
    Frames(1);
    glass.isSuccess = true;
    Teleport(rival, {0, 0, 0});
    Frames(Seconds(kLongestWait + 0.5f));
    EXPECT_TRUE(glass.GetGameObject().ActiveSelf()) << "a rival breaks nothing";
    EXPECT_EQ(coins.IconsHandedOut(), 0);
    Teleport(rival, {-30, 0, 0});

    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
    Teleport(player, {0, 0, 0});
    Frames(2);
    Teleport(player, {-10, 0, 0}); // out and in again during the wait
    Frames(2);
    Teleport(player, {0, 0, 0});
    Frames(Seconds(kShortestWait - 0.2f));
    EXPECT_TRUE(glass.GetGameObject().ActiveSelf()) << "it waits at least the shortest time";
    EXPECT_EQ(coins.IconsHandedOut(), 0);
    Frames(Seconds(kLongestWait - kShortestWait + 0.2f));
    EXPECT_FALSE(glass.GetGameObject().ActiveSelf()) << "broken through its Destructable";
    EXPECT_EQ(coins.IconsHandedOut(), test::CoinBurstRig::kIcons) << "one burst for two entries";
}

TEST_F(FinishRewardTest, AGlassWithoutTheBonusOrWithoutADestructablePaysNothing) {
    FinishReward& plain = Glass({0, 0, 0});
    FinishReward& broken = Glass({20, 0, 0}, false);
    Frames(1);
    plain.isSuccess = false;
    broken.isSuccess = true;
    Player& player = Rider<Player>({0, 0, 0});
    Frames(Seconds(kLongestWait + 0.5f));
    Teleport(player, {20, 0, 0});
    Frames(Seconds(kLongestWait + 0.5f));
    EXPECT_TRUE(plain.GetGameObject().ActiveSelf());
    EXPECT_EQ(coins.IconsHandedOut(), 0);
    EXPECT_TRUE(log.Contains("Single NOT found")) << "the missing Destructable is reported";
}

TEST_F(FinishRewardTest, TheSuccessFactorDecidesTheDraw) {
    struct Case {
        float factor;
        int successes; // of kGlasses
    };
    constexpr int kGlasses = 20;
    // 0 leaves no draw above 1; above 1 every draw (0 or 1) passes.
    for (const Case& c : {Case{0.0f, 0}, Case{1.5f, kGlasses}}) {
        CommonGameplayFacade::_gameData(engine->ActiveScene())->glassSuccessFactor = c.factor;
        std::vector<FinishReward*> glasses;
        for (int i = 0; i < kGlasses; ++i) glasses.push_back(&Glass({100.0f + 10.0f * i, 0, 0}));
        Frames(1);
        int successes = 0;
        for (FinishReward* g : glasses) successes += g->isSuccess ? 1 : 0;
        EXPECT_EQ(successes, c.successes) << "factor " << c.factor;
    }
}

TEST_F(FinishRewardTest, AnEasyBonusBurstsAtOnceForThePlayerAndHides) {
    GameObject& bonus = Zone("Bonus", {0, 0, 0});
    bonus.AddComponent<EasyFinishReward>();
    Unit& rival = Rider<Unit>({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(bonus.ActiveSelf());
    EXPECT_EQ(coins.IconsHandedOut(), 0);
    Teleport(rival, {-30, 0, 0});
    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
    Teleport(player, {0, 0, 0});
    Frames(1);
    EXPECT_FALSE(bonus.ActiveSelf());
    EXPECT_EQ(coins.IconsHandedOut(), test::CoinBurstRig::kIcons);
}

// A bonus's sparkles sit in its own tree, off until the burst: they play where it breaks or opens
// and go on after it is gone.
TEST_F(FinishRewardTest, BonusSparklesOutliveTheBonus) {
    auto sparkles = [&](GameObject& bonus) -> ParticleSystem& {
        GameObject& fx = scene().CreateObject("Sparkle", &bonus.GetTransform());
        ParticleSystem& ps = *fx.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = false;
        ps.rateOverTime = 0;
        ps.bursts = {{0.0f, 20}};
        ps.Stop(true); // made switched on, it started playing before it was set up
        return ps;
    };
    FinishReward& glass = Glass({0, 0, 0});
    glass._burstFX = &sparkles(glass.GetGameObject());
    GameObject& chest = Zone("Chest", {30, 0, 0});
    EasyFinishReward& easy = *chest.AddComponent<EasyFinishReward>();
    easy._burstFX = &sparkles(chest);
    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
    glass.isSuccess = true;
    EXPECT_EQ(glass._burstFX->ParticleCount() + easy._burstFX->ParticleCount(), 0) << "quiet until the burst";

    Teleport(player, {0, 0, 0});
    Frames(Seconds(kLongestWait + 0.2f));
    Teleport(player, {30, 0, 0});
    Frames(2);
    for (const ParticleSystem* fx : {glass._burstFX.Get(), easy._burstFX.Get()}) {
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(fx->GetGameObject().ActiveInHierarchy());
        EXPECT_GT(fx->ParticleCount(), 0);
    }
    EXPECT_FALSE(glass.GetGameObject().ActiveSelf());
    EXPECT_FALSE(chest.ActiveSelf());
}

// The coins are interface elements in screen pixels: a bonus out on the track bursts them from its
// own point on the screen, as the main camera sees it, not from its world coordinates.
TEST_F(FinishRewardTest, BonusCoinsBurstFromWhereTheBonusIsOnTheScreen) {
    GameObject& eye = scene().CreateObject("Main Camera");
    eye.GetTransform().SetPosition({-20, 2, 0});
    eye.GetTransform().SetEulerAngles({0, 90, 0}); // looking down the track (+x)
    eye.AddComponent<MainCameraMark>();
    const Camera& camera = *eye.AddComponent<Camera>();
    GameObject& bonus = Zone("Bonus", {0, 0, 0});
    bonus.AddComponent<EasyFinishReward>();
    Player& player = Rider<Player>({-10, 0, 0});
    Frames(1);
    const glm::vec3 expected = camera.WorldToScreenPoint(bonus.GetTransform().Position());
    ASSERT_GT(expected.z, 0.0f);
    Teleport(player, {0, 0, 0});
    Frames(1);
    const std::vector<glm::vec3> icons = coins.FlyingIconPositions();
    ASSERT_EQ(icons.size(), static_cast<size_t>(test::CoinBurstRig::kIcons));
    for (const glm::vec3& at : icons) {
        EXPECT_NEAR(at.x, expected.x, 1.0f);
        EXPECT_NEAR(at.y, expected.y, 1.0f);
    }
}

} // namespace
} // namespace vesk
