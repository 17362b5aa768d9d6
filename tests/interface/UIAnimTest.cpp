/*
 * Moves and presses a scripted pointer over one button and reads back the scale, colours or corner
 * radii that its animation components produce. A test calls Make, adds and sets up an animation,
 * then calls Activate, and sends pointer input after that; the rest values are expected to be
 * recorded on activation, so they must be in place by then. RunPastDuration lets a tween of the
 * default length finish before its end value is compared. The element and its button are shared
 * through two pointers that stay null until Make and Activate have run.
 */
#include "interface/ColorUIAnim.h"
#include "interface/RoundnessUIAnim.h"
#include "interface/SizeUIAnim.h"
#include "interface/UISettings.h"
#include "interface/VeskButton.h"
#include "platform/ui/RoundedImage.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk {
namespace {

class UIAnimTest : public test::InterfaceFixture {
protected:
    // 12 frames of 1/60 s make the default 0.2 s; one more absorbs rounding.
    void RunPastDuration() { engine->RunFrames(13); }
    // Reads one axis only; the first test compares the whole vector to show that the three axes
    // scale together.
    float ScaleX() const { return go->GetTransform().LocalScale().x; }

    void Make(bool withButton = true) {
        go = &MakeElement("Button", {0, 0});
        if (withButton) go->AddComponent<VeskButton>();
    }
    void Activate() {
        go->SetActive(true);
        // Fetched after switching on and not in Make, because an animation may add the missing
        // button itself during activation.
        button = go->GetComponent<VeskButton>();
    }

    // These initialisers run when the fixture object is constructed, which is before SetUp.
    const glm::vec2 on = Screen({0, 0});
    const glm::vec2 off = Screen({0, 400});
    GameObject* go = nullptr;
    VeskButton* button = nullptr;
};

TEST_F(UIAnimTest, SizeWithDefaultsShrinksOnPressAndReturnsOnRelease) {
    Make();
    go->AddComponent<SizeUIAnim>();
    Activate();
    Pointer(on, true);
    // Six of twelve frames is t = 0.5. Out-quad gives 1 - 0.5 * 0.5 = 0.75, and 1 - 0.1 * 0.75 =
    // 0.925. The bounds leave room for a frame either way: five frames give about 0.934 and seven
    // about 0.917.
    engine->RunFrames(6);
    EXPECT_LT(ScaleX(), 0.95f) << "half-way with the default out-quad ease: 0.925";
    EXPECT_GT(ScaleX(), 0.91f);
    // With the six frames above this makes 13, the same count as RunPastDuration, so the exact end
    // value can be compared.
    engine->RunFrames(7);
    EXPECT_FLOAT_EQ(ScaleX(), 0.9f);
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(0.9f));

    Pointer(on, false);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UIAnimTest, HoverPlaysOnEnterAndExitOnly) {
    Make();
    auto* size = go->AddComponent<SizeUIAnim>();
    size->eventType = UIEvent::Hover;
    Activate();
    // Press and release both happen over the button. If they played anything, the release would
    // send the scale back to 1, so 0.9 afterwards shows that entering alone drove it.
    Pointer(on, true);
    Pointer(on, false);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 0.9f) << "entered (the press itself plays nothing)";
    Pointer(off, false);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UIAnimTest, ReleaseDuringThePressTweenEndsAtRest) {
    Make();
    go->AddComponent<SizeUIAnim>();
    Activate();
    Pointer(on, true);
    // Three of twelve frames: the press tween is at about 0.956 and has nine frames left when the
    // release starts its own. The 13 frames that follow outlast both, so the value read is the one
    // that wins.
    engine->RunFrames(3);
    Pointer(on, false);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the later tween ends last";
}

TEST_F(UIAnimTest, RelativeColourDropsAlphaFromTheRecordedColoursAndReturns) {
    Make();
    GameObject& icon = MakeElement("Icon", {0, 0}, {50, 50}, go);
    // Switches on just the icon itself; its parent is still off until Activate.
    icon.SetActive(true);
    icon.GetComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto* anim = go->AddComponent<ColorUIAnim>();
    // Used as an offset here: the face goes from alpha 1 to 0.7 and the icon from 0.8 to 0.5.
    // Taken as an absolute colour, the zeros would turn both black.
    anim->to = Color(0, 0, 0, -0.3f);
    anim->isRelative = true;
    Activate();
    ASSERT_EQ(anim->targetGraphics.size(), 2u) << "an empty list takes every graphic of the button";
    ASSERT_EQ(anim->originalColors.size(), 2u);

    Pointer(on, true);
    RunPastDuration();
    const Color face = go->GetComponent<Image>()->color;
    const Color iconColor = icon.GetComponent<Image>()->color;
    EXPECT_NEAR(face.a, 0.7f, 1e-5f);
    EXPECT_NEAR(iconColor.a, 0.5f, 1e-5f);
    EXPECT_NEAR(iconColor.r, 0.2f, 1e-5f) << "a zero offset keeps the channel";

    Pointer(on, false);
    RunPastDuration();
    // Each graphic returns to its own recorded alpha, 1 and 0.8, which a single shared record
    // could not give.
    EXPECT_NEAR(go->GetComponent<Image>()->color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(icon.GetComponent<Image>()->color.a, 0.8f, 1e-5f);
}

TEST_F(UIAnimTest, AbsoluteColourAndAlphaOnly) {
    Make();
    Image* face = go->GetComponent<Image>();
    face->color = Color(1, 1, 1, 1);
    auto* anim = go->AddComponent<ColorUIAnim>();
    anim->targetGraphics = {face};
    Activate();
    Pointer(on, true);
    RunPastDuration();
    EXPECT_EQ(face->color, Color(0, 0, 0, 0.7f)) << "the default press colour";

    // The face goes back to opaque white first, so the second press starts from a known colour.
    Pointer(on, false);
    RunPastDuration();
    // Changed after Activate, so the component must read these fields when the press comes. The
    // red in `to` is there to be ignored: the result keeps white and takes just the alpha of 0.25.
    anim->isAlphaOnly = true;
    anim->to = Color(1, 0, 0, 0.25f);
    Pointer(on, true);
    RunPastDuration();
    EXPECT_EQ(face->color, Color(1, 1, 1, 0.25f)) << "alpha only: the colour stays";
}

TEST_F(UIAnimTest, RoundnessAnimatesEveryCornerOfEveryTarget) {
    Make();
    auto* first = GetScene().CreateObject("First", &go->GetTransform()).AddComponent<RoundedImage>();
    auto* second = GetScene().CreateObject("Second", &go->GetTransform()).AddComponent<RoundedImage>();
    first->radii = glm::vec4(4, 6, 8, 10);
    // Differs from each corner of the first image, so the 4 expected after the release shows that
    // the second image does not get its own radius back.
    second->radii = glm::vec4(20);
    auto* anim = go->AddComponent<RoundnessUIAnim>();
    Activate();
    // One record serves all targets and holds the corners of the first image. The return uses its
    // first component, 4, for the four corners of both.
    EXPECT_EQ(anim->originalRadius, glm::vec4(4, 6, 8, 10));

    Pointer(on, true);
    RunPastDuration();
    EXPECT_EQ(first->radii, glm::vec4(12));
    EXPECT_EQ(second->radii, glm::vec4(12));
    Pointer(on, false);
    RunPastDuration();
    EXPECT_EQ(first->radii, glm::vec4(4)) << "back to the first recorded corner, on all four";
    EXPECT_EQ(second->radii, glm::vec4(4));
}

TEST_F(UIAnimTest, RoundnessWithoutAnyImageIsAnError) {
    // Must exist before Activate, where the error is expected to be logged.
    test::LogCapture log;
    Make();
    go->AddComponent<RoundnessUIAnim>();
    Activate();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("needs a RoundedImage"), std::string::npos) << log.Errors()[0];
    // A full press and release on the component that found no image must pass without a second
    // error.
    Tap(on);
    RunPastDuration();
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(UIAnimTest, MissingButtonIsAddedAndDisablingUnhooks) {
    Make(false);
    auto* size = go->AddComponent<SizeUIAnim>();
    Activate();
    ASSERT_NE(button, nullptr);
    // Disables the animation alone. The button stays on and still receives the press, so a scale
    // of 1 means that the animation no longer listens to it.
    size->SetEnabled(false);
    Pointer(on, true);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UIAnimTest, NotInteractiveButtonPlaysNothing) {
    Make();
    go->AddComponent<SizeUIAnim>();
    Activate();
    // Has to follow Activate, since `button` is null before it.
    button->SetIsInteractive(false);
    Pointer(on, true);
    RunPastDuration();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UIAnimTest, UISettingsDefaultsAndFile) {
    EXPECT_EQ(UISettings::Instance(engine->ActiveScene()), nullptr);
    EXPECT_FLOAT_EQ(UISettings::InstanceOrDefaults(engine->ActiveScene()).winWindowOpenDelay, 1);
    EXPECT_FLOAT_EQ(UISettings::InstanceOrDefaults(engine->ActiveScene()).loseWindowOpenDelay, 1);
    // Written after the lookups above found nothing, so that result must not be remembered as
    // final. The field left out of the file keeps its default of 1.
    Write("settings/UISettings.json", R"({"loseWindowOpenDelay": 2.5})");
    ASSERT_NE(UISettings::Instance(engine->ActiveScene()), nullptr);
    EXPECT_FLOAT_EQ(UISettings::Instance(engine->ActiveScene())->winWindowOpenDelay, 1);
    EXPECT_FLOAT_EQ(UISettings::Instance(engine->ActiveScene())->loseWindowOpenDelay, 2.5f);
}

} // namespace
} // namespace vesk
