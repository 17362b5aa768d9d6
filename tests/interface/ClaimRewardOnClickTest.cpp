/*
 * Plays the ways a reward offer can be claimed and checks when the money is credited, when the
 * scene reloads and that nothing is paid twice. Each test builds an offer, claims it by a press,
 * by OnClick or by leaving the scene, then steps time to just before and just after each expected
 * moment. Being claimed and being rewarded are separate states: a scene change can pay an offer
 * that nobody pressed.
 */
#include <gtest/gtest.h>

#include "interface/ClaimRewardOnClick.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/SceneLoader.h"
#include "tests/interface/WinWindowFixture.h"

namespace vesk {
namespace {

class ClaimRewardOnClickTest : public test::WinWindowFixture {
protected:
    /// A hidden object under the canvas, for the presentation to switch on.
    GameObject& Hidden(const std::string& name) { return MakeElement(name, {0, 300}); }
    // Makes the visible body first, then the offer, and sets _body before running the caller's
    // settings, which may therefore override it. A second call would point the body member at a
    // new object, so BodyAlpha reads the latest one.
    ClaimRewardOnClick& Claim(const std::function<void(ClaimRewardOnClick&)>& configure) {
        body = &MakeElement("Body", {0, 0});
        body->SetActive(true);
        return AddButton<ClaimRewardOnClick>("Claim", [&](ClaimRewardOnClick& c) {
            c._body = body;
            configure(c);
        });
    }
    float BodyAlpha() const { return body->GetComponent<Image>()->color.a; }

    GameObject* body = nullptr;
};

TEST_F(ClaimRewardOnClickTest, APressAnywhereClaimsOnceAndAButtonClaimOnlyOnItsClick) {
    // The popup's growth adds up per claim, so a second claim would show in the body's scale.
    ClaimRewardOnClick& anywhere = Claim([](ClaimRewardOnClick& c) {
        c._showClaimAnimation = true;
        c._claimButtonFadeOut = true;
    });
    ClaimRewardOnClick& button = AddButton<ClaimRewardOnClick>("ButtonClaim", [](ClaimRewardOnClick& c) { c._isButton = true; },
                                                               {0, 500});
    engine->Frame(kFrame);
    Press();
    EXPECT_TRUE(anywhere.IsClaimed);
    EXPECT_FALSE(button.IsClaimed) << "a press beside the button does not claim it";
    Release();
    Press();
    // Longer than the half-second animation, so growth from a wrongly accepted second press would
    // be complete and push the scale past 1.3.
    Step(0.6f);
    EXPECT_NEAR(body->GetTransform().LocalScale().x, 1.3f, 1e-4f) << "the second press started nothing";
    EXPECT_FLOAT_EQ(Money(), kReward);

    Tap(Screen({0, 500}));
    EXPECT_TRUE(button.IsClaimed) << "its button's click claims";
}

TEST_F(ClaimRewardOnClickTest, BurstCreditsWhenTheCoinsHaveLandedAndReloadsHalfASecondLater) {
    test::CoinBurstRig coins;
    coins.Build(*engine);
    level->RewardMultiplier.SetValue(1.25f);
    GameObject& popup = Hidden("BunchPopup");
    GameObject& labelObject = GetScene().CreateObject("Label", &popup.GetTransform());
    Text& label = *labelObject.AddComponent<Text>();
    // No label is assigned here, so the text must be found among the popup's children, even though
    // the popup is still off.
    ClaimRewardOnClick& claim = Claim([&](ClaimRewardOnClick& c) {
        c._isButton = true;
        c._isBunchEffect = true;
        c._bunchPopup = &popup;
    });
    engine->Frame(kFrame);

    claim.OnClick();
    EXPECT_TRUE(popup.ActiveSelf());
    // The multiplier is already in the text: 50 × 1.25 = 62.5.
    EXPECT_EQ(label.text, "+62.5");
    EXPECT_EQ(BodyAlpha(), 0.0f) << "the body vanishes at once";
    Step(test::CoinBurstRig::kBurstSeconds - 0.1f);
    EXPECT_EQ(coins.IconsHandedOut(), test::CoinBurstRig::kIcons);
    EXPECT_FLOAT_EQ(Money(), 0.0f) << "nothing before the burst is over";
    // Now 0.1 s past the end of the burst. The next two steps reach 0.4 s and 0.7 s past it, on
    // either side of the reload at half a second.
    Step(0.2f);
    EXPECT_FLOAT_EQ(Money(), 62.5f);
    EXPECT_TRUE(claim.IsRewarded);
    Step(0.3f);
    EXPECT_EQ(Reloads(), 0);
    Step(0.3f);
    EXPECT_EQ(Reloads(), 1);
    EXPECT_FLOAT_EQ(Money(), 62.5f) << "leaving does not credit again";
}

TEST_F(ClaimRewardOnClickTest, PopupFadesAndGrowsCreditsAtPointThreeAndReloadsAtTwoPointThree) {
    level->RewardMultiplier.SetValue(1.25f);
    GameObject& effect = Hidden("Effect");
    GameObject& popup = Hidden("Popup");
    GameObject& bill = Hidden("Bill");
    Text& label = *Hidden("PopupLabel").AddComponent<Text>();
    ClaimRewardOnClick& claim = Claim([&](ClaimRewardOnClick& c) {
        c._isButton = true;
        c._showClaimAnimation = true;
        c._claimButtonFadeOut = true;
        c._showBillAnimation = true;
        c._rewardEffect = &effect;
        c._popup = &popup;
        c._rawImage = &bill;
        c._popupLabel = &label;
    });
    engine->Frame(kFrame);

    claim.OnClick();
    EXPECT_TRUE(effect.ActiveSelf() && popup.ActiveSelf() && bill.ActiveSelf());
    EXPECT_EQ(label.text, "+62.5");
    // The steps add up to 0.25, 0.35, 0.55, 2.25 and 2.35 s after the click, which brackets the
    // credit at 0.3 s, the end of the fade at 0.5 s and the reload at 2.3 s.
    Step(0.25f);
    EXPECT_GT(BodyAlpha(), 0.0f) << "the fade takes half a second";
    EXPECT_LT(BodyAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Money(), 0.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Money(), 62.5f);
    Step(0.2f);
    EXPECT_EQ(BodyAlpha(), 0.0f);
    EXPECT_NEAR(body->GetTransform().LocalScale().x, 1.3f, 1e-4f);
    Step(1.7f); // 2.25 s after the tap
    EXPECT_EQ(Reloads(), 0);
    Step(0.1f);
    EXPECT_EQ(Reloads(), 1);
    EXPECT_FLOAT_EQ(Money(), 62.5f);
}

TEST_F(ClaimRewardOnClickTest, WithoutTheClaimAnimationTheSceneLoadingCreditsOnce) {
    ClaimRewardOnClick& claim = Claim([](ClaimRewardOnClick& c) { c._isButton = true; });
    // Claimed in the frame the window appears, before its first frame ran.
    claim.OnClick();
    EXPECT_EQ(Reloads(), 1) << "the reload starts at once";
    EXPECT_FLOAT_EQ(Money(), kReward);
    EXPECT_EQ(BodyAlpha(), 1.0f) << "no fade without the claim animation";
    // The reload has already paid, so this further request must add nothing.
    claim.ApplyRewardIfNeeded();
    Step(0.5f);
    EXPECT_FLOAT_EQ(Money(), kReward);
}

TEST_F(ClaimRewardOnClickTest, LeavingByAnotherRouteCreditsAShownOfferAndIgnoresADestroyedOne) {
    ClaimRewardOnClick& shown = Claim([](ClaimRewardOnClick& c) { c._isButton = true; });
    ClaimRewardOnClick& gone = AddButton<ClaimRewardOnClick>("Gone", [](ClaimRewardOnClick& c) { c._isButton = true; });
    engine->Frame(kFrame);
    GetScene().Destroy(gone.GetGameObject());
    // Carries out the destruction before the scene is left, so that one offer remains to be paid.
    engine->Frame(kFrame);

    CommonGameplayFacade::_sceneLoader(engine->ActiveScene())->ReloadCurrentScene();
    // If the destroyed offer were still paid, this would be twice kReward.
    EXPECT_FLOAT_EQ(Money(), kReward) << "credited once, by the offer still on screen";
    EXPECT_TRUE(shown.IsRewarded);
    EXPECT_FALSE(shown.IsClaimed);
}

} // namespace
} // namespace vesk
