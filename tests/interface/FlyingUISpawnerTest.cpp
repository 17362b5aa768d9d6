/*
 * Checks the flight of pooled icons from a start point to a counter icon: where they burst to,
 * when they arrive, when money is credited and when the completion callback fires. Build writes
 * the settings first, then makes the counter, the pool and the spawner, and tests spawn and step
 * frames against known durations. Ranges with equal ends remove the randomness where exact
 * positions matter; elsewhere the checks accept the whole range. The last tests use the shipped
 * pool and settings, alone and then in a scene loaded from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "animation/PunchAnimation.h"
#include "core/CommonGameplayFacade.h"
#include "core/CoreSettings.h"
#include "gameplay/Pool.h"
#include "interface/FlyingUIIcon.h"
#include "interface/FlyingUIPoolMember.h"
#include "interface/FlyingUISpawnSettings.h"
#include "interface/FlyingUISpawner.h"
#include "platform/data/AssetDatabase.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"
#include "progression/GameProgressionDatabase.h"
#include "tests/interface/InterfaceFixture.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

/// The interface fixture with a counter icon (FlyingUIIcon and a PunchAnimation) at screen
/// (540, 1760), a pool of flying icons under the canvas and a spawner using it. Each test writes
/// the flight settings first (Build), as the spawner reads them from the CoreSettings asset.
class FlyingUISpawnerTest : public test::InterfaceFixture {
protected:
    // Build places the counter at offset (0, 800), so offset zero is screen (540, 960) and 960 +
    // 800 gives 1760. Build asserts this position; change both together.
    static constexpr glm::vec3 kCounter{540, 1760, 0};
    static constexpr glm::vec3 kStart{540, 600, 0};

    /// Writes CoreSettings with `bunch` (the defaultBunchData fields) and `flying`
    /// (flyingUISettings), then builds the scene with a pool of `size` icons living `lifetime` s.
    void Build(const std::string& bunch, const std::string& flying = "{}", int size = 10, int lifetime = 20) {
        Write("settings/CoreSettings.json", R"({"defaultBunchData": )" + bunch + R"(, "flyingUISettings": )" + flying + "}");
        // A fixed seed makes the random draws the same on each run, so a failure can be repeated.
        VeskMath::Seed(11);

        GameObject& counter = MakeElement("CoinIcon", {0, 800}, {80, 80});
        icon = counter.AddComponent<FlyingUIIcon>();
        punch = counter.AddComponent<PunchAnimation>();
        punch->_isPunchUI = true;
        // The punch is left to be started by a call, so the test that watches IsPlaying sees an
        // arrival and not a punch that began by itself.
        punch->_playMode = AnimationPlayMode::PlayByScript;
        counter.SetActive(true);

        GameObject& coin = engine->Assets().Templates().CreateObject("Coin");
        RectTransform::Of(coin).SetSizeDelta({64, 64});
        // The fixture owns the type and the pool receives a raw pointer to it, so it must not be
        // replaced while the pool is in use. Out() reads the size from it as well.
        type = std::make_unique<PoolType>();
        type->prefab = coin.AddComponent<FlyingUIPoolMember>();
        type->size = size;
        type->lifetime = lifetime;
        pool = GetScene().CreateObject("Icons", &canvas->GetTransform()).AddComponent<Pool>();
        pool->Init(type.get());
        // Copied while the pool is still full, because icons leave _instances when handed out.
        // After a spawn, order[0] is the first icon given out, order[1] the second.
        order.assign(pool->_instances.begin(), pool->_instances.end());

        GameObject& holder = GetScene().CreateObject("Spawner");
        // Kept inactive until the pool is assigned, so the spawner already has it when it is
        // activated.
        holder.SetActive(false);
        spawner = holder.AddComponent<FlyingUISpawner>();
        spawner->_flyingUIPool = pool;
        holder.SetActive(true);
        // The layout has to run before the counter's position is read; no frame has done it yet.
        canvas->UpdateLayout();
        ASSERT_EQ(icon->GetTransform().Position(), kCounter);
        // The haptic time is static and outlives a test. Clearing it keeps a pulse from an earlier
        // test from satisfying the check in the empty-bunch test.
        VeskHaptic::ResetLastTime();
    }
    // Rounds to the nearest whole number of 1/60 s frames: 0.45 s gives 27. Without the added
    // half, a product just under a whole number would lose a frame.
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Money() const { return CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(); }
    // Icons handed out and not yet returned. This relies on the pool having been filled with
    // exactly type->size icons.
    int Out() const { return type->size - static_cast<int>(pool->_instances.size()); }
    static glm::vec3 At(const Ref<PoolMember>& m) { return m->GetTransform().Position(); }

    FlyingUIIcon* icon = nullptr;
    PunchAnimation* punch = nullptr;
    std::unique_ptr<PoolType> type;
    Pool* pool = nullptr;
    std::vector<Ref<PoolMember>> order; // the icons in the order the pool hands them out
    FlyingUISpawner* spawner = nullptr;
};

// A long flight after the burst keeps each icon near the end of its burst for a while.
constexpr const char* kSevenIcons = R"({"count": [7, 7], "sizeUpAmplitude": [100, 100], "sizeUpDuration": [0.5, 0.5],
    "sizeUpScale": [1.5, 1.5], "afterMoveDuration": [100, 100], "afterMoveScale": [1, 1]})";

// Icon i bursts 100 px from the start at an angle of 25 * i radians. Icon 0 ends at (640, 600);
// for icon 1, cos 25 is about 0.991 and sin 25 about -0.132, which gives roughly (639.1, 586.8).
TEST_F(FlyingUISpawnerTest, BurstOfSevenStepsTwentyFiveRadians) {
    Build(kSevenIcons);
    spawner->SpawnBunch(kStart);
    EXPECT_EQ(Out(), 7);
    // One frame past the 0.5 s burst, so it has surely finished. That frame is 1/6000 of the 100 s
    // flight that follows, which keeps the drift within the 0.5 px tolerance.
    Seconds(0.5f + 1.0f / 60.0f);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const float angle = 25.0f * static_cast<float>(i);
        const glm::vec3 expected = kStart + glm::vec3(std::cos(angle), std::sin(angle), 0) * 100.0f;
        EXPECT_NEAR(At(order[i]).x, expected.x, 0.5f);
        EXPECT_NEAR(At(order[i]).y, expected.y, 0.5f);
        EXPECT_NEAR(order[i]->GetTransform().LocalScale().x, 1.5f, 0.01f);
    }
}

struct AmplitudeCase {
    const char* what;
    glm::vec2 amplitude;
    // Bounds of the expected distance from the start, in screen pixels.
    float low, high;
};
// GoogleTest finds this by argument-dependent lookup and prints the description; without it a
// failing case would show the struct as raw bytes.
void PrintTo(const AmplitudeCase& c, std::ostream* os) { *os << c.what; }

class BunchAmplitudeTest : public FlyingUISpawnerTest, public ::testing::WithParamInterface<AmplitudeCase> {};

// An amplitude of (0, 0) means the bunch's own sizeUpAmplitude. The ranges 300 to 320 and 40 to 60
// do not overlap, so the measured distance tells which one was used.
TEST_P(BunchAmplitudeTest, IconsTravelOutwardByTheGivenRangeOrTheBunchDefault) {
    Build(R"({"sizeUpAmplitude": [300, 320], "sizeUpDuration": [0.5, 0.5], "sizeUpScale": [1, 1],
              "afterMoveDuration": [100, 100], "afterMoveScale": [1, 1]})");
    spawner->SpawnBunchSmart(kStart, 6, GetParam().amplitude);
    Seconds(0.5f + 1.0f / 60.0f);
    for (int i = 0; i < 6; ++i) {
        const float d = glm::length(At(order[i]) - kStart);
        EXPECT_GE(d, GetParam().low - 0.5f) << i;
        EXPECT_LE(d, GetParam().high + 0.5f) << i;
    }
}

// Names come from the index because the descriptions contain spaces, which test names may not. A
// third row would need a name of its own here.
INSTANTIATE_TEST_SUITE_P(Ranges, BunchAmplitudeTest,
                         ::testing::Values(AmplitudeCase{"zero falls back", {0, 0}, 300, 320},
                                           AmplitudeCase{"given", {40, 60}, 40, 60}),
                         [](const auto& info) { return info.index == 0 ? std::string("Zero") : std::string("Given"); });

// The wait is the larger end of each range added up, whichever end comes first: sizeUpDuration is
// given as [0.6, 0.1], so 0.6 + 0.8 = 1.4 s. Taking the second values would give 0.9 s and
// complete inside the loop, where the count must still be 0.
TEST_F(FlyingUISpawnerTest, BunchLandsAtTheCounterAndOnCompleteWaitsTheLongestPossibleTime) {
    // Draws from (0.1, 0.6) and (0.2, 0.8): every icon is back well before the 1.4 s wait ends.
    Build(R"({"count": [5, 5], "sizeUpAmplitude": [50, 80], "sizeUpDuration": [0.6, 0.1], "sizeUpScale": [1.2, 1.4],
              "afterMoveDuration": [0.2, 0.8], "afterMoveScale": [0.5, 0.5]})");
    int completed = 0;
    const float moneyBefore = Money();
    // The start has z 7 while the counter has z 0, so the z check below can tell whether the
    // flight changed it.
    spawner->SpawnBunch(kStart + glm::vec3(0, 0, 7), [&] { ++completed; });
    bool punched = false;
    std::vector<glm::vec3> lastOut(order.size());
    // Sampled frame by frame because an icon goes back to the pool on arrival and a punch can be
    // over before the loop ends. lastOut therefore holds each icon's last position while it was
    // still active.
    for (int frame = 0; frame < 83; ++frame) { // to 1.383 s
        engine->Frame(1.0f / 60.0f);
        punched = punched || punch->IsPlaying();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->GetGameObject().ActiveSelf()) lastOut[i] = At(order[i]);
    }
    EXPECT_TRUE(punched) << "an arrival restarts the counter's punch";
    EXPECT_EQ(Out(), 0) << "every icon went back to the pool";
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(lastOut[i].x, kCounter.x, 20.0f) << i;
        EXPECT_NEAR(lastOut[i].y, kCounter.y, 20.0f) << i;
        EXPECT_FLOAT_EQ(lastOut[i].z, 7.0f) << "the flight keeps the icon's own z";
    }
    EXPECT_EQ(completed, 0);
    // Two more frames bring the time from 1.383 s to about 1.417 s, just past the wait.
    Seconds(1.0f / 30.0f);
    EXPECT_EQ(completed, 1);
    Seconds(2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Money(), moneyBefore) << "a bunch credits nothing itself";
}

// With no icon to wait for, completion still comes after the longest possible time, 0.3 + 0.2 =
// 0.5 s. The checks sit at 0.45 s and 0.55 s. The haptic pulse goes out inside the SpawnBunch
// call, before any frame.
TEST_F(FlyingUISpawnerTest, EmptyBunchSpawnsNothingButStillCompletesAndPulses) {
    Build(R"({"count": [0, 0], "sizeUpDuration": [0.2, 0.3], "afterMoveDuration": [0.1, 0.2],
              "hapticDuration": 20, "hapticAmplitude": 40})");
    int completed = 0;
    spawner->SpawnBunch(kStart, [&] { ++completed; });
    EXPECT_GT(VeskHaptic::timeOfNextHaptic, 0.0f) << "the first pulse goes out";
    EXPECT_EQ(Out(), 0);
    Seconds(0.45f);
    EXPECT_EQ(completed, 0);
    Seconds(0.1f);
    EXPECT_EQ(completed, 1);
}

/// Single icons: 0.5 s flights, a delayed credit after 1 s of real time.
constexpr const char* kSingleFlight =
    R"({"updateMoneyDbDelay": 1.0, "startScale": 1.2, "endScale": 0.7, "animationsDuration": 0.5,
        "animationEase": "Linear", "rainAmplitude": [-300, -300]})";

// Two separate credits are followed from 100. The arrivals at 0.5 s add 3 * 2 = 6, giving 106, and
// at 1 s the icon count adds 3 more, giving 109. The checks at 0.45, 0.55, 0.95 and 1.05 s lie on
// either side of both moments.
TEST_F(FlyingUISpawnerTest, SeveralIconsCreditEachArrivalAndThenTheCount) {
    Build("{}", kSingleFlight);
    FlyingUISpawnSettings settings;
    settings.needMoneyChange = true;
    settings.moneyAddPerEach = 2;
    settings.amplitude = {10, 20};
    settings.swift = {0, 5, 0};
    CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(100);
    spawner->Spawn(kStart, 3, true, &settings);
    // Read before any frame runs, so these are the spawn positions. Each axis is scattered by 10
    // to 20 px in either direction, hence the absolute values, and swift is a fixed shift that has
    // to be taken off first.
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 offset = At(order[i]) - kStart - settings.swift;
        EXPECT_GE(std::abs(offset.x), 10.0f);
        EXPECT_LE(std::abs(offset.x), 20.0f);
        EXPECT_GE(std::abs(offset.y), 10.0f);
        EXPECT_LE(std::abs(offset.y), 20.0f);
        EXPECT_FLOAT_EQ(order[i]->GetTransform().LocalScale().x, 1.2f);
    }
    Seconds(0.45f);
    EXPECT_EQ(Money(), 100);
    Seconds(0.1f);
    EXPECT_EQ(Money(), 106) << "3 arrivals of 2";
    EXPECT_NE(icon->GetTransform().LocalScale(), glm::vec3(1.0f)) << "a single arrival punches the icon";
    EXPECT_NEAR(At(order[0]).y, kCounter.y, 0.5f);
    EXPECT_FLOAT_EQ(order[0]->GetTransform().LocalScale().x, 0.7f);
    EXPECT_TRUE(order[0]->GetGameObject().ActiveSelf()) << "a single icon stays at the counter";
    Seconds(0.4f);
    EXPECT_EQ(Money(), 106);
    Seconds(0.1f);
    EXPECT_EQ(Money(), 109) << "then the count itself, after updateMoneyDbDelay";
}

TEST_F(FlyingUISpawnerTest, RainIconDriftsDownYetStillArrives) {
    Build("{}", kSingleFlight);
    FlyingUISpawnSettings settings;
    settings.isRainAnimation = true;
    settings.needMoneyChange = true;
    CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(0);
    spawner->Spawn(kStart, true, &settings);
    Seconds(0.55f);
    EXPECT_NEAR(At(order[0]).x, kStart.x, 0.01f);
    EXPECT_NEAR(At(order[0]).y, kStart.y - 300.0f, 0.01f);
    EXPECT_EQ(Money(), 1);
}

TEST_F(FlyingUISpawnerTest, ReusedFlyingIconIsReportedAndItsFlightStillCredits) {
    // A lifetime of 1 s under 3 s flights: the pool takes the icon back mid-flight, then hands
    // it out again while it is still marked as moving.
    Build("{}", R"({"animationsDuration": 3.0, "startScale": 1, "endScale": 1})", 1, 1);
    // The two spawns differ in what they pay, so the totals show whose settings were applied.
    FlyingUISpawnSettings paid;
    paid.needMoneyChange = true;
    paid.moneyAddPerEach = 5;
    FlyingUISpawnSettings unpaid;
    CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(0);
    spawner->Spawn(kStart, true, &paid);
    Seconds(1.5f);
    ASSERT_FALSE(order[0]->GetGameObject().ActiveSelf());
    // Created after the first flight, so the message it finds comes from the second spawn.
    test::LogCapture log;
    // Handing out an icon still marked as moving settles its old flight first. The 5 is credited
    // in this call, before another frame runs.
    spawner->Spawn(kStart, true, &unpaid);
    EXPECT_TRUE(log.Contains("You should increase number of ui coins in pool"));
    EXPECT_EQ(Money(), 5) << "the cut-short flight credits what it was set to credit";
    EXPECT_EQ(Out(), 1) << "the same icon was reused";
    // Long enough for both 3 s flights to have ended, including the first one, whose end would
    // fall at 3 s. A leftover callback would raise the total to 10.
    Seconds(4.0f);
    EXPECT_EQ(Money(), 5) << "the unpaid flight adds nothing, and nothing is credited twice";
}

// Passing false marks the start as a world point, which must pass through the camera; the other
// tests pass true with screen points. No frame runs before the check, so the icon is still at its
// start. Null settings are accepted.
TEST_F(FlyingUISpawnerTest, WorldPointIsProjectedThroughTheSceneCamera) {
    GameObject& cam = GetScene().CreateObject("Camera");
    Camera* camera = cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 0, 10});
    Build("{}", kSingleFlight);
    spawner->Spawn({1, 2, 0}, false, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(At(order[0]).x, screen.x, 0.01f);
    EXPECT_NEAR(At(order[0]).y, screen.y, 0.01f);
}

// The shipped coin pool outlives the longest shipped bunch, and its template is a flying icon.
TEST(ShippedFlyingCoins, PoolTypeFitsTheDefaultBunch) {
    // This test has no fixture, so it registers the types itself; the lookup of PoolType below
    // needs them.
    test::RegisterTypesThroughInterface();
    auto engine = test::MakeEngine();
    test::LogCapture log;
    auto* type = dynamic_cast<PoolType*>(
        engine->Assets().LoadAsset("settings/pools/FlyingCoinPool.json", *TypeRegistry::Get().Find<PoolType>()));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->prefab);
    EXPECT_NE(type->prefab->GetGameObject().GetComponent<FlyingUIPoolMember>(), nullptr);
    const BunchFlyingUIData& bunch = CoreSettings::InstanceOrDefaults(engine->ActiveScene()).defaultBunchData;
    // A pool lifetime shorter than the longest flight would have icons taken back in mid-air, as
    // the reuse test above shows.
    EXPECT_GT(static_cast<float>(type->lifetime), bunch.LongestFlight());
    // Takes the larger end because a range may be written in either order.
    EXPECT_GE(type->size, static_cast<int>(glm::max(bunch.count.x, bunch.count.y)));
    // The next test expects 6 to 10 coins from the same settings, so a change to the shipped count
    // has to be made in both.
    EXPECT_GE(bunch.count.x, 6.0f);
    EXPECT_LE(bunch.count.y, 10.0f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The wiring the shipped scenes use: the coin pool under the canvas, filled by the hub, and a bunch
// of the shipped default size flown into the money bar's icon.
TEST_F(FlyingUISpawnerTest, ShippedCoinsFlyThroughASceneWiredAsTheGameIs) {
    const std::filesystem::path shipped = VESK_TEST_ASSET_DIR;
    // copy_file does not create directories and fails when the target exists. So the folders come
    // first, and Build, which writes its own CoreSettings.json, is not called in this test.
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "settings/pools");
    for (const char* file : {"prefabs/FlyingCoin.json", "settings/pools/FlyingCoinPool.json", "settings/CoreSettings.json"})
        std::filesystem::copy_file(shipped / file, root / file);
    Write("scenes/Coins.json", R"({
  "objects": [
    { "name": "Canvas",
      "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "MoneyBar",
          "components": [ { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                            "anchoredPosition": [0, -40], "sizeDelta": [300, 90] },
                          { "type": "MoneyBarMark" } ],
          "children": [
            { "name": "CoinIcon",
              "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                "anchoredPosition": [45, 0], "sizeDelta": [70, 70] },
                              { "type": "RoundedImage", "color": [1, 0.8, 0.15, 1], "radii": [35, 35, 35, 35] },
                              { "type": "FlyingUIIcon" },
                              { "type": "PunchAnimation", "_isPunchUI": true, "_playMode": "PlayByScript" } ] } ] },
        { "name": "FlyingCoins",
          "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                          { "type": "Pool", "_poolType": { "asset": "settings/pools/FlyingCoinPool.json" } } ] } ] },
    { "name": "PoolHub",
      "components": [ { "type": "PoolHub", "_manualSetupPools": [ { "ref": "Canvas/FlyingCoins", "component": "Pool" } ] } ] },
    { "name": "FlyingUISpawner",
      "components": [ { "type": "FlyingUISpawner", "_flyingUIPool": { "ref": "Canvas/FlyingCoins", "component": "Pool" } } ] }
  ]
})");
    test::LogCapture log;
    engine->Scenes().LoadSceneNow("Coins");
    // The frame after the load comes before the counter's position is read, so the canvas has been
    // laid out by then.
    engine->Frame(1.0f / 60.0f);
    FlyingUISpawner* coins = CommonGameplayFacade::_flyingSpawner(engine->ActiveScene());
    ASSERT_NE(coins, nullptr);
    // Hides the fixture's member of the same name. Without Build, the fixture's type is null and
    // order is empty, so Out() cannot be used here and the count is worked out by hand.
    Pool* pool = GetScene().Find("Canvas/FlyingCoins")->GetComponent<Pool>();
    // 20 is the size in the shipped pool file, and the checks below repeat it.
    ASSERT_EQ(pool->_instances.size(), 20u) << "the hub fills the manual pool";
    const glm::vec3 counter = GetScene().Find("Canvas/MoneyBar/CoinIcon")->GetTransform().Position();

    int completed = 0;
    coins->SpawnBunch({540, 900, 0}, [&] { ++completed; });
    const size_t out = 20 - pool->_instances.size();
    EXPECT_GE(out, 6u);
    EXPECT_LE(out, 10u);
    // Gathered right after the burst, while the coins handed out are the active children; later
    // they return to the pool and could not be told from the rest.
    std::vector<Ref<PoolMember>> flying;
    for (Transform* child : pool->GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) flying.emplace_back(child->GetGameObject().GetComponent<PoolMember>());
    float closest = 1e9f;
    // The limit on game time ends the loop if the callback never comes, and the check on completed
    // then fails instead of the test hanging.
    while (completed == 0 && engine->GetTime().GameTime() < 3.0) {
        engine->Frame(1.0f / 60.0f);
        for (const Ref<PoolMember>& m : flying)
            if (m->GetGameObject().ActiveSelf())
                closest = glm::min(closest, glm::length(glm::vec2(m->GetTransform().Position() - counter)));
    }
    EXPECT_EQ(completed, 1);
    // Measured on the engine's game clock, so it includes the frame run after the load as well as
    // the burst.
    EXPECT_LT(engine->GetTime().GameTime(), 1.3);
    // closest is the smallest distance over all coins and frames, with z left out, so one coin
    // coming within 25 px is enough.
    EXPECT_LT(closest, 25.0f) << "the coins reach the money bar's icon";
    EXPECT_EQ(pool->_instances.size(), 20u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The facade must return the very spawner Build made, which is how other code reaches it from a
// scene.
TEST_F(FlyingUISpawnerTest, FacadeFindsTheScenesSpawner) {
    Build("{}");
    EXPECT_EQ(CommonGameplayFacade::_flyingSpawner(engine->ActiveScene()), spawner);
}

} // namespace
} // namespace vesk
