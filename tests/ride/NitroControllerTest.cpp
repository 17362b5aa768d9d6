/*
 * Checks the nitro bar's controller: it counts the seconds a player spends in the air, refills the
 * tank meanwhile, and pays whole counted seconds in money and flying icons on landing or at the
 * finish. Counting begins after a grace delay of one second. A payout runs in stages, with the
 * popup first, the icons after a delay and the money a second later, so the tests step frames to
 * land between or after these stages. The first fixture calls the controller directly, while
 * NitroRideTest lets a real jump or the shipped prefab drive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "gameplay/Pool.h"
#include "gameplay/PoolMember.h"
#include "gameplay/PoolType.h"
#include "interface/FlyingUISpawner.h"
#include "platform/animator/Animator.h"
#include "platform/data/AssetDatabase.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/NitroController.h"
#include "ride/Player.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

// A hovering player with a nitro controller wired to a full set of interface parts, a money
// database and a flying-icon spawner whose pool grows by one icon per icon launched.
class NitroControllerTest : public test::RideFixture {
protected:
    static constexpr float kPopupDelay = 0.3f; // real seconds from the popup to the flying icons

    NitroControllerTest() : RideFixture("nitro") {}

    void SetUp() override {
        RideFixture::SetUp();
        db = scene().CreateObject("Services").AddComponent<GameProgressionDatabase>();
        player = &HoveringPlayer();

        GameObject& icon = scene().CreateObject("Icon");
        // The icon serves as the pool's prefab, so it stays off and does not show up as an icon in
        // flight.
        icon.SetActive(false);
        iconType.prefab = icon.AddComponent<PoolMember>();
        iconType.lifetime = 2;
        GameObject& spawnerObject = scene().CreateObject("Spawner");
        // The object stays off while it is wired, so its components are switched on with the pool
        // type and the pool already in place.
        spawnerObject.SetActive(false);
        pool = spawnerObject.AddComponent<Pool>();
        pool->_poolType = &iconType;
        spawnerObject.AddComponent<FlyingUISpawner>()->_flyingUIPool = pool;
        spawnerObject.SetActive(true);

        GameObject& bar = scene().CreateObject("NitroBar");
        controller = bar.AddComponent<NitroController>();
        controller->_player = player;
        controller->_moneyRewardDelay = kPopupDelay;
        // Both pairs are the ends of a range that follows tank capacity from 0 to 1. A capacity of
        // 0.5 gives a half travel of 30 and a width of 200.
        controller->_fxMinMaxPosition = {10, 50};
        controller->_minMaxNitroSize = {100, 300};
        controller->_nitroBar = &RectTransform::Of(bar);
        label = scene().CreateObject("AirTime", &bar.GetTransform()).AddComponent<Text>();
        controller->_labelObject = label;
        popup = scene().CreateObject("Popup", &bar.GetTransform()).AddComponent<Text>();
        controller->_rewardPopup = popup;
        animator = bar.AddComponent<Animator>();
        animator->AddParameter("Add", AnimatorParameterType::Bool);
        animator->AddParameter("Use", AnimatorParameterType::Bool);
        controller->_nosAnimator = animator;
        nosUIFX = scene().CreateObject("NosFX", &bar.GetTransform()).AddComponent<ParticleSystem>();
        // Stopped here, so a later IsPlaying can only come from the nitro burn.
        nosUIFX->Stop();
        controller->_nosUIFX = nosUIFX;
        fill = scene().CreateObject("Fill", &bar.GetTransform()).AddComponent<Image>();
        controller->_nitroFill = fill;
        marker = &RectTransform::Of(scene().CreateObject("Marker", &bar.GetTransform()));
        // The height of 7 is a marker value: the controller may move x only, and
        // BarFollowsTheTankSizeAndFill checks that y stays.
        marker->SetAnchoredPosition({0, 7});
        controller->_fxTransform = marker;
        // The link has to go both ways: the controller reads the player's tank, and the player
        // tells the controller about burns and capacity changes.
        player->_nitroController = controller;
        Frames(1);
    }

    float Money() { return db->Money.Value(); }
    // Icons in flight: the pool's members handed out and not yet back.
    size_t Icons() {
        size_t out = 0;
        // The pool's members are children of its object, and a member that has been handed back is
        // inactive.
        for (const Transform* member : pool->GetTransform().Children()) out += member->GetGameObject().ActiveSelf();
        return out;
    }
    // Counts from a take-off to a landing `seconds` later.
    void Fly(float seconds) {
        controller->StartCounting();
        // Rounded rather than cut off, because a quotient such as 3.5 / 0.02 may fall just under
        // 175 and lose a frame.
        Frames(static_cast<int>(std::lround(seconds / kStep)));
        controller->StopCounting();
    }
    // Long enough for the icons and the money credit of a reward to have happened.
    void AwaitCredit() { Frames(static_cast<int>(std::lround((kPopupDelay + 1.2f) / kStep))); }

    PoolType iconType;
    GameProgressionDatabase* db = nullptr;
    Player* player = nullptr;
    Pool* pool = nullptr;
    NitroController* controller = nullptr;
    Text* label = nullptr;
    Text* popup = nullptr;
    Animator* animator = nullptr;
    ParticleSystem* nosUIFX = nullptr;
    Image* fill = nullptr;
    RectTransform* marker = nullptr;
};

TEST_F(NitroControllerTest, LandingPaysTheWholeCountedSecondsInMoneyAndIcons) {
    struct Case {
        float airTime;
        float coinsPerSecond;
        int seconds;   // whole counted seconds, paid in money
        size_t icons;  // flying icons, rounded half to even
        float refill;  // tank fill gained in the air
    };
    // Icons come from the whole seconds, not from the exact time: 2 s at 1.25 per second is 2.5
    // icons and rounds to 2, while 2 s at 1.75 is 3.5 and rounds to 4. The refill does use the
    // exact time, 2.5 s giving half a tank.
    const Case cases[] = {
        {0.9f, 2.0f, 0, 0, 0.0f},   // within the grace delay: nothing at all
        {3.5f, 2.0f, 2, 4, 0.5f},   // 2.5 s counted
        {3.5f, 1.25f, 2, 2, 0.5f},  // 2.5 icons round to 2
        {3.5f, 1.75f, 2, 4, 0.5f},  // 3.5 icons round to 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("air time " + std::to_string(c.airTime) + ", " + std::to_string(c.coinsPerSecond) + " icons/s");
        const float money = Money();
        Frames(60); // a second since any earlier reward, whose icons are back in the pool
        ASSERT_EQ(Icons(), 0u);
        controller->_coinsCountPerSecond = c.coinsPerSecond;
        // Starting from an empty tank makes the level after the flight equal to the refill.
        player->setNitroValue(0.0f);
        // Text left from the case before would hide whether this landing wrote a popup, above all
        // in the case that should write none.
        popup->text.clear();
        Fly(c.airTime);
        EXPECT_EQ(controller->_airSeconds, c.seconds);
        EXPECT_NEAR(player->nitroValue(), c.refill, 0.01f);
        EXPECT_EQ(popup->text, c.seconds ? std::string(1, '+').append(std::to_string(c.seconds)) : "");
        // 40 frames, or 0.8 s after the landing, fall between the launch of the icons at 0.3 s and
        // the credit at about 1.3 s.
        Frames(static_cast<int>(std::lround((kPopupDelay + 0.5f) / kStep)));
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(Money(), money) << "credited a second after the icons";
        AwaitCredit();
        EXPECT_EQ(Money(), money + static_cast<float>(c.seconds));
    }
}

TEST_F(NitroControllerTest, LabelShowsTheRunningScoreOnlyWhileCounting) {
    controller->StartCounting();
    // 0.5 s, half of the grace delay.
    Frames(25);
    EXPECT_FALSE(label->Enabled()) << "hidden during the grace delay";
    EXPECT_FALSE(animator->GetBool("Add"));
    struct Case {
        float counted;
        const char* text;
    };
    // The cases share one running count, so their times must rise. The wait accepts a count 1 ms
    // short, since adding up frame times is not exact.
    for (const Case c : {Case{0.5f, "Air Time 100"}, Case{1.3f, "Air Time 160"}, Case{2.5f, "Air Time 300"}}) {
        while (controller->AirSeconds() < c.counted - 1e-3f) Frames(1);
        EXPECT_TRUE(label->Enabled());
        EXPECT_TRUE(animator->GetBool("Add"));
        EXPECT_EQ(label->text, c.text) << "after " << c.counted << " s counted";
    }
    controller->StopCounting();
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(animator->GetBool("Add"));
    EXPECT_EQ(controller->AirSeconds(), 0.0f);
}

TEST_F(NitroControllerTest, AirPhaseIsPaidOnceWhateverFollows) {
    Frames(60);
    Fly(3.5f);
    AwaitCredit();
    ASSERT_EQ(Money(), 2.0f);
    // A hop within the grace delay leaves the last phase's seconds in place; they were paid.
    Fly(0.5f);
    AwaitCredit();
    EXPECT_EQ(Money(), 2.0f) << "a hop after a long flight pays nothing";

    // The finish pays a phase still being counted, and its landing pays it no more.
    controller->StartCounting();
    // 2.5 s in the air less the grace delay is 1.5 s, which pays one whole second and takes the
    // money from 2 to 3.
    Frames(125);
    Win();
    EXPECT_FALSE(controller->GetGameObject().ActiveSelf()) << "the finish switches the controller off";
    // The credit arrives although the controller is now switched off, so the payout must not
    // depend on its object staying active.
    AwaitCredit();
    EXPECT_EQ(Money(), 3.0f);
    controller->StopCounting();
    AwaitCredit();
    EXPECT_EQ(Money(), 3.0f);
    // The running total of the paid phases: 2 from the flight, nothing from the hop, 1 from the
    // finish.
    EXPECT_EQ(controller->PaidAirSeconds(), 3);
    // Switched off, it counts no more take-offs.
    controller->StartCounting();
    EXPECT_FALSE(controller->_isCounting);
}

TEST_F(NitroControllerTest, StartingWhileCountingPaysTheRunningCountFirst) {
    Frames(60);
    controller->StartCounting();
    Frames(175); // 2.5 s counted
    controller->StartCounting();
    EXPECT_EQ(popup->text, "+2");
    EXPECT_TRUE(controller->_isCounting);
    EXPECT_FALSE(label->Enabled()) << "the new count waits for its delay";
    // These 1.5 s serve two purposes: the first count's money arrives, and the second count passes
    // its grace delay and reaches about 0.5 s. Had the old count gone on, it would be well over 2
    // s.
    AwaitCredit();
    EXPECT_EQ(Money(), 2.0f);
    EXPECT_TRUE(label->Enabled());
    EXPECT_LT(controller->AirSeconds(), 1.0f) << "the new count started from 0";
}

TEST_F(NitroControllerTest, BarFollowsTheTankSizeAndFill) {
    struct Case {
        float capacity;
        float width;
        float halfTravel;
    };
    // A capacity above 1 is treated as 1, so the last two cases expect the same bar.
    for (const Case c : {Case{0.0f, 100, 10}, Case{0.5f, 200, 30}, Case{1.0f, 300, 50}, Case{2.0f, 300, 50}}) {
        player->setNitroCapacity(c.capacity);
        // Read before any frame is run: the width changes within setNitroCapacity, while the fill
        // and the marker below follow on the next frame.
        EXPECT_FLOAT_EQ(RectTransform::Of(controller->GetGameObject()).Size().x, c.width) << c.capacity;
        for (const float value : {0.0f, 0.25f, 1.0f}) {
            player->setNitroValue(value);
            Frames(1);
            EXPECT_FLOAT_EQ(fill->fillAmount, value);
            // Maps an empty tank to the left end and a full one to the right end. At capacity 0.5
            // and value 0.25 the marker stands at 30 * (0.5 - 1) = -15.
            EXPECT_FLOAT_EQ(marker->AnchoredPosition().x, c.halfTravel * (2 * value - 1)) << c.capacity << " " << value;
            EXPECT_FLOAT_EQ(marker->AnchoredPosition().y, 7);
        }
    }
}

TEST_F(NitroControllerTest, SizeChangeDuringAPunchRestartsItFromScaleOne) {
    Frames(30);
    player->setNitroCapacity(0.4f);
    // Only a few frames in, so the second size change catches the first punch in the middle. If
    // the new punch took the scale of that moment as its base, the bar would end at a size other
    // than 1.
    Frames(3);
    ASSERT_NE(controller->GetTransform().LocalScale().x, 1.0f) << "punching";
    player->setNitroCapacity(0.6f);
    Frames(30);
    EXPECT_FLOAT_EQ(controller->GetTransform().LocalScale().x, 1.0f) << "the second punch ends where the first began";
}

TEST_F(NitroControllerTest, NitroBurnDrivesTheBarAnimatorAndEffect) {
    player->setNitroValue(1.0f);
    player->StartUsingNitro();
    // No frame is run between the calls and these checks, so both the start and the stop must
    // reach the animator and the effect at once.
    EXPECT_TRUE(animator->GetBool("Use"));
    EXPECT_TRUE(nosUIFX->IsPlaying());
    player->StopUsingNitro();
    EXPECT_FALSE(animator->GetBool("Use"));
    EXPECT_FALSE(nosUIFX->IsPlaying());
    EXPECT_TRUE(controller->GetGameObject().ActiveSelf()) << "on until the game is finished";

    // Burning through the whole flight, the tank only burns (2 s at 1.24 tanks per second); a
    // refill would have held it at 0.
    player->setNitroValue(1.0f);
    // With this set the burn goes on past an empty tank, so the level can be followed below zero,
    // to about -1.48.
    player->_infinityNitro = true;
    player->StartUsingNitro();
    controller->StartCounting();
    // 2 s take the count past its grace delay, into the time in which a player who is not burning
    // would get a refill.
    Frames(100);
    EXPECT_NEAR(player->nitroValue(), 1.0f - 2.0f * 1.24f, 0.05f);
}

// The player's own take-off and landing drive the count: ground up to x = 5, a 60 m gap crossed
// at 20 m/s (3 s in the air), then ground again.
class NitroRideTest : public test::RideFixture {
protected:
    NitroRideTest() : RideFixture("nitro-ride") {}

    Player& Launch() {
        test::AddGroundSlab(scene(), -50, 5);
        test::AddGroundSlab(scene(), 65, 300);
        Player& p = HoveringPlayer();
        // Waits until the player has been recorded as grounded, because a take-off is a change
        // from ground to air. The loop is bounded, so a player that never touches down cannot hang
        // the test.
        for (int i = 0; i < 5 && !p._prevIsGrounded; ++i) Frames(1);
        Frames(1);
        p.unitBody()->SetVelocity({20, 0, 0});
        return p;
    }
};

TEST_F(NitroRideTest, TakeOffStartsTheCountAndLandingPaysIt) {
    GameProgressionDatabase& db = *scene().CreateObject("Services").AddComponent<GameProgressionDatabase>();
    Player& player = Launch();
    // This controller has only a player, with no label, popup, bar or animator, and still has to
    // count and pay.
    NitroController& controller = *scene().CreateObject("NitroBar").AddComponent<NitroController>();
    controller._player = &player;
    player._nitroController = &controller;
    // 1.5 s at 20 m/s is 30 m, about the middle of the gap and past the grace delay. The 100
    // frames after it bring the ride to about 70 m, beyond the far edge at x = 65.
    Frames(75);
    EXPECT_FALSE(player.isGrounded());
    EXPECT_TRUE(controller._isCounting);
    Frames(100);
    ASSERT_TRUE(player.isGrounded());
    EXPECT_FALSE(controller._isCounting);
    // About 3 s in the air less the grace delay of one second.
    EXPECT_EQ(controller._airSeconds, 2);
    Frames(100);
    EXPECT_EQ(db.Money.Value(), 2.0f);
}

TEST_F(NitroRideTest, MissingControllerIsReportedOnceAndTheRideGoesOn) {
    Player& player = Launch();
    // Covers both the take-off and the landing, two moments at which the player needs the
    // controller, and yet one report is expected.
    Frames(175);
    ASSERT_TRUE(player.isGrounded()) << "flew and landed";
    int reports = 0;
    for (const auto& [level, line] : log.Lines()) reports += line.find("_nitroController is not set") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(NitroRideTest, ShippedBarPrefabWiresItsParts) {
    Player& player = HoveringPlayer();
    GameObject& bar = scene().Instantiate(*engine->Assets().LoadPrefab("prefabs/NitroBar.json"));
    NitroController& controller = *bar.GetComponent<NitroController>();
    // The player is the one reference set by hand; the others checked below have to come from the
    // prefab.
    controller._player = &player;
    Frames(1);
    ASSERT_TRUE(controller._nitroBar && controller._nitroFill && controller._fxTransform && controller._labelObject &&
                controller._rewardPopup && controller._nosAnimator);
    EXPECT_FALSE(controller._labelObject->Enabled());
    // Full capacity and a full tank put the width and the marker at the upper ends of their
    // ranges, so the prefab's own numbers can serve as the expected values.
    player.setNitroCapacity(1.0f);
    player.setNitroValue(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(controller._nitroBar->Size().x, controller._minMaxNitroSize.y);
    EXPECT_FLOAT_EQ(controller._fxTransform->AnchoredPosition().x, controller._fxMinMaxPosition.y);
    std::vector<std::string> errors;
    for (const std::string& e : log.Errors())
        if (e.rfind("PhysicalWheel", 0) != 0) errors.push_back(e); // the rig's sensing-only wheels
    // Comparing with an empty list, not just its size, makes a failure print the unexpected
    // messages.
    EXPECT_EQ(errors, std::vector<std::string>{});
}

} // namespace
} // namespace vesk
