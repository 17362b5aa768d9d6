/*
 * Checks that a purchase button accepts clicks only while the money covers its cost, and that its
 * graphics and associated labels dim with it. The fixture plays the shop: a click listener
 * subtracts the cost, so a successful tap changes the money, which in turn makes the button judge
 * itself again. Tests drive it through money, cost and pointer taps, then read back interactivity,
 * alpha and price text.
 */
#include "core/CommonGameplayFacade.h"
#include "interface/PurchaseButton.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk {
namespace {

class PurchaseButtonTest : public test::InterfaceFixture {
protected:
    // The references are assigned while the button is still inactive, so they are in place when it
    // first wakes. Money and cost both start at 100, which leaves it just affordable.
    void SetUp() override {
        InterfaceFixture::SetUp();
        SetMoney(100);
        GameObject& go = MakeElement("Buy", {0, 0});
        price = GetScene().CreateObject("Price", &go.GetTransform()).AddComponent<Text>();
        // The caption hangs under the canvas rather than the button, so it dims only because it is
        // in the associated list.
        caption = GetScene().CreateObject("Caption", &canvas->GetTransform()).AddComponent<Text>();
        RectTransform::Of(caption->GetGameObject()).SetAnchoredPosition({0, -300});
        button = go.AddComponent<PurchaseButton>();
        button->priceLabel = price;
        // The null entry checks that empty slots in the list are skipped.
        button->otherActivityAssociatedLabels = {caption, nullptr};
        go.SetActive(true);
        button->SetCost(100);
        // The purchase the shop would wire to the button.
        button->Clicked.AddListener([this] { SetMoney(Money() - button->Cost()); });
    }

    void SetMoney(float money) const { CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(money); }
    float Money() const { return CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(); }

    PurchaseButton* button = nullptr;
    Text* price = nullptr;
    Text* caption = nullptr;
};

TEST_F(PurchaseButtonTest, InteractiveWithEqualMoneyAndDimmedJustBelow) {
    EXPECT_EQ(price->text, "100$");
    EXPECT_TRUE(button->IsInteractive());
    EXPECT_FLOAT_EQ(caption->color.a, 1);

    SetMoney(99.99f);
    EXPECT_FALSE(button->IsInteractive());
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->color.a, 0.7f);
    EXPECT_FLOAT_EQ(price->color.a, 0.7f) << "the price is one of the button's graphics";
    EXPECT_FLOAT_EQ(caption->color.a, 0.7f);

    SetMoney(250);
    EXPECT_TRUE(button->IsInteractive());
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->color.a, 1);
    EXPECT_FLOAT_EQ(caption->color.a, 1);
}

// The first tap takes 150 to 50, below the cost of 100. If the second got through, the listener
// would leave -50.
TEST_F(PurchaseButtonTest, ClickBuysWhileAffordableAndIsRefusedAfterwards) {
    SetMoney(150);
    Tap(Screen({0, 0}));
    EXPECT_FLOAT_EQ(Money(), 50);
    EXPECT_FALSE(button->IsInteractive());
    Tap(Screen({0, 0}));
    EXPECT_FLOAT_EQ(Money(), 50) << "refused: the money is unchanged";
}

// The money stays at 50 throughout, so only SetCost can cause the new verdicts: 10 is covered, 80
// is not.
TEST_F(PurchaseButtonTest, NewPriceAppliesToInteractivityAtOnce) {
    SetMoney(50);
    button->SetCost(10);
    EXPECT_TRUE(button->IsInteractive());
    button->SetCost(80);
    EXPECT_FALSE(button->IsInteractive());
    Tap(Screen({0, 0}));
    EXPECT_FLOAT_EQ(Money(), 50);
}

// Ties go to the even neighbour: 99.5 and 100.5 both give 100, and 2.5 gives 2. -0.4 must lose its
// minus sign as well.
TEST_F(PurchaseButtonTest, PriceIsRoundedHalfToEven) {
    const std::pair<float, const char*> cases[] = {
        {99.5f, "100$"}, {100.5f, "100$"}, {2.5f, "2$"}, {-0.4f, "0$"}, {1234567.0f, "1234567$"}, {0.51f, "1$"}};
    for (const auto& [cost, text] : cases) {
        button->SetCost(cost);
        EXPECT_EQ(price->text, text) << cost;
        EXPECT_FLOAT_EQ(button->Cost(), cost) << "the exact cost is kept";
    }
}

TEST_F(PurchaseButtonTest, FollowsTheMoneyOnlyWhileEnabled) {
    button->SetEnabled(false);
    SetMoney(0);
    EXPECT_TRUE(button->IsInteractive());
    button->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractive()) << "enabling reads the current money";
}

// SetCost is never called here, so the loaded cost alone has to replace the "?" and be compared
// with the 100 money from SetUp.
TEST_F(PurchaseButtonTest, CostFromTheSceneFileIsShownAndChecked) {
    Write("scenes/Shop.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Skin", "components": [{"type": "Image"},
            {"type": "PurchaseButton", "_cost": 300, "priceLabel": {"ref": "Canvas/Skin/Price"}}],
         "children": [{"name": "Price", "components": [{"type": "Text", "text": "?"}]}]}]}]})");
    engine->Scenes().LoadSceneNow("Shop");
    auto* skin = GetScene().Find("Canvas/Skin")->GetComponent<PurchaseButton>();
    EXPECT_EQ(skin->priceLabel->text, "300$");
    EXPECT_FALSE(skin->IsInteractive()) << "100 money does not cover 300";
}

} // namespace
} // namespace vesk
