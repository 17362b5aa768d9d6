/*
 * Checks a button whose face and label drop to the shadow's position while pressed and return on
 * release, with the shadow hidden meanwhile. The button takes its two positions from where the
 * face and shadow lie, so the fixture places the parts before activating it. Later tests interrupt
 * a press, remove the label, or leave out the required parts.
 */
#include "interface/SpriteButton.h"
#include "platform/ui/Text.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk {
namespace {

class SpriteButtonTest : public test::InterfaceFixture {
protected:
    // The face and label rest at y = 10 and the shadow at y = -10, so a press moves both by 20
    // units. The parent is activated last, once all references are set.
    void SetUp() override {
        InterfaceFixture::SetUp();
        GameObject& go = MakeElement("Buy", {0, 0}, {300, 120});
        GameObject& shadow = MakeElement("Shadow", {0, -10}, {300, 120}, &go);
        GameObject& face = MakeElement("Face", {0, 10}, {300, 120}, &go);
        GameObject& label = GetScene().CreateObject("Label", &go.GetTransform());
        label.AddComponent<Text>()->text = "Buy";
        RectTransform::Of(label).SetAnchoredPosition({0, 10});
        shadow.SetActive(true);
        face.SetActive(true);
        button = go.AddComponent<SpriteButton>();
        button->foreground = RectTransform::Of(face);
        button->background = RectTransform::Of(shadow);
        button->text = label.GetComponent<Text>();
        go.SetActive(true);
    }

    glm::vec2 Face() const { return button->foreground->AnchoredPosition(); }
    // Needs a label: `textRect` is found by the button from `text` and stays empty without one.
    glm::vec2 Label() const { return button->textRect->AnchoredPosition(); }
    bool ShadowShown() const { return button->background->GetGameObject().ActiveSelf(); }

    SpriteButton* button = nullptr;
};

TEST_F(SpriteButtonTest, PressSinksFaceAndLabelOntoTheShadowAndReleaseRestoresThem) {
    EXPECT_EQ(button->releasePosition, glm::vec3(0, 10, 0));
    EXPECT_EQ(button->pressPosition, glm::vec3(0, -10, 0));
    ASSERT_TRUE(button->textRect);

    Pointer(Screen({0, 0}), true);
    EXPECT_EQ(Face(), glm::vec2(0, -10));
    EXPECT_EQ(Label(), glm::vec2(0, -10));
    EXPECT_FALSE(ShadowShown());

    Pointer(Screen({0, 0}), false);
    EXPECT_EQ(Face(), glm::vec2(0, 10));
    EXPECT_EQ(Label(), glm::vec2(0, 10));
    EXPECT_TRUE(ShadowShown());
}

// Were the sunken place at y = -10 read as the resting place on reactivation, the face would never
// rise again.
TEST_F(SpriteButtonTest, SwitchedOffWhilePressedComesBackReleased) {
    Pointer(Screen({0, 0}), true);
    button->GetGameObject().SetActive(false);
    button->GetGameObject().SetActive(true);
    EXPECT_EQ(button->releasePosition, glm::vec3(0, 10, 0)) << "the resting place is not lost";
    EXPECT_EQ(Face(), glm::vec2(0, 10));
    EXPECT_TRUE(ShadowShown());

    // This release ends the earlier press, so the next reading counts as a new one. The button is
    // then disabled in mid-press, and the face must be back up after the release.
    Pointer(Screen({0, 0}), false);
    Pointer(Screen({0, 0}), true);
    EXPECT_EQ(Face(), glm::vec2(0, -10));
    button->SetEnabled(false);
    Pointer(Screen({0, 0}), false);
    EXPECT_EQ(Face(), glm::vec2(0, 10));
}

// `text` is cleared while the button is inactive, so that activation finds no label. The label
// object itself stays under the button, which shows that it is not moved by way of its parent.
TEST_F(SpriteButtonTest, WithoutALabelOnlyTheFaceMoves) {
    button->GetGameObject().SetActive(false);
    button->text = nullptr;
    button->GetGameObject().SetActive(true);
    EXPECT_FALSE(button->textRect);
    Pointer(Screen({0, 0}), true);
    EXPECT_EQ(Face(), glm::vec2(0, -10));
    EXPECT_EQ(RectTransform::Of(*GetScene().Find("Canvas/Buy/Label")).AnchoredPosition(), glm::vec2(0, 10));
}

// Activation reports the missing parts once; neither the tap nor the deactivation may add a second
// error.
TEST_F(SpriteButtonTest, MissingFaceIsAnErrorAndPressesDoNothing) {
    test::LogCapture log;
    GameObject& go = MakeElement("Broken", {0, 400});
    auto* broken = go.AddComponent<SpriteButton>();
    go.SetActive(true);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("needs its foreground and background"), std::string::npos) << log.Errors()[0];
    Tap(Screen({0, 400}));
    go.SetActive(false);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(broken->foreground);
}

} // namespace
} // namespace vesk
