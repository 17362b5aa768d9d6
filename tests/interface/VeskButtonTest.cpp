/*
 * Feeds scripted moves, presses and taps to a button and compares the exact sequence of events it
 * fires, then checks dimming, the listener base class and calls wired in scene files. SetUp hooks
 * one recorder to the button's five event lists, so the order across lists can be seen in a single
 * vector. The pointer keeps its place between steps: a step that first reaches the button also
 * adds a MouseEnter, and tests clear the recorder when earlier events no longer matter.
 */
#include <string>
#include <vector>

#include "interface/VeskButton.h"
#include "interface/VeskButtonListener.h"
#include "platform/data/FieldTraits.h"
#include "tests/interface/InterfaceFixture.h"

namespace vesk {
namespace {

// Records every list of a button by name, in the order they fire.
struct Recorder {
    std::vector<std::string> fired;
    void Watch(VeskButton& b) {
        // The lambdas hold the recorder's address, so a Recorder must not be copied or moved once
        // it watches a button.
        b.Clicked.AddListener([this] { fired.push_back("Clicked"); });
        b.PointerDown.AddListener([this] { fired.push_back("PointerDown"); });
        b.PointerUp.AddListener([this] { fired.push_back("PointerUp"); });
        b.MouseEnter.AddListener([this] { fired.push_back("MouseEnter"); });
        b.MouseExit.AddListener([this] { fired.push_back("MouseExit"); });
    }
};

class ClickCounter : public VeskButtonListener {
public:
    int clicks = 0;
    // Counts rather than sets a flag, so that a listener bound twice shows up as a jump of two.
    void OnClick() override { ++clicks; }
};

class VeskButtonTest : public test::InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        // Registered before a test adds one; the name given here is the one expected in the error
        // text for an object without a button.
        TypeRegistry::Get().Component<ClickCounter>("ClickCounter").Base<VeskButtonListener>();
        GameObject& go = MakeElement("Play", {0, 0});
        button = go.AddComponent<VeskButton>();
        go.SetActive(true);
        recorder.Watch(*button);
    }

    const glm::vec2 on = Screen({0, 0});
    const glm::vec2 off = Screen({0, 400});
    VeskButton* button = nullptr;
    Recorder recorder;
};

TEST_F(VeskButtonTest, PressAndReleaseOnTheButtonIsOneClickAfterTheUp) {
    // Starts outside the button, so that the next step is a real entry.
    Pointer(off, false);
    Pointer(on, false);
    Pointer(on, true);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown"}));
    Pointer(on, false);
    Pointer(off, false);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "PointerUp", "Clicked", "MouseExit"}));

    recorder.fired.clear();
    // One step both reaches the button and presses it, and the entry must be reported before the
    // press. In the next step the pointer leaves and lifts at once: the exit comes before the up,
    // and no click follows.
    Pointer(on, true);
    Pointer(off, false);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "MouseExit", "PointerUp"}))
        << "released away from the button: no click";
}

TEST_F(VeskButtonTest, PointerDownAsClickFiresOncePerPressOnTheDown) {
    // Moves the click to the press: Clicked follows PointerDown at once, and the release then adds
    // PointerUp but no second click.
    button->SetPointerDownAsClick();
    Pointer(on, true);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "Clicked"}));
    Pointer(on, false);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "Clicked", "PointerUp"}));
}

TEST_F(VeskButtonTest, NotInteractiveIgnoresAllFivePointerEventsAndDimsItsGraphics) {
    GameObject& icon = MakeElement("Icon", {0, 0}, {50, 50}, &button->GetGameObject());
    // Alpha 0.5 tells setting from scaling: dimming must write 0.7, where multiplying would give
    // 0.35.
    icon.GetComponent<Image>()->color = Color(1, 0, 0, 0.5f);
    button->SetIsInteractive(false);
    for (const Graphic* g : {static_cast<Graphic*>(button->GetComponent<Image>()), static_cast<Graphic*>(icon.GetComponent<Image>())})
        EXPECT_FLOAT_EQ(g->color.a, 0.7f) << "a hidden child is dimmed too";
    EXPECT_EQ(icon.GetComponent<Image>()->color.r, 1) << "only the alpha changes";

    // Enter, press, release and exit in turn, so each of the five events has its chance to fire.
    Pointer(on, false);
    Tap(on);
    Pointer(off, false);
    EXPECT_TRUE(recorder.fired.empty());

    // A marker value. If a repeated false dimmed again, it would be overwritten with 0.7.
    icon.GetComponent<Image>()->color.a = 0.2f;
    button->SetIsInteractive(false);
    EXPECT_FLOAT_EQ(icon.GetComponent<Image>()->color.a, 0.2f) << "setting the same value changes nothing";
    // Switching on writes full alpha. The icon ends at 1 and not at the 0.5 it had before it was
    // dimmed.
    button->SetIsInteractive(true);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->color.a, 1);
    EXPECT_FLOAT_EQ(icon.GetComponent<Image>()->color.a, 1);
    Tap(on);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "PointerUp", "Clicked"}));
}

TEST_F(VeskButtonTest, APressBegunWhileInteractiveStillGetsItsUpAndExit) {
    // A click on the down that switches the button off (a purchase that spends the last money).
    button->SetPointerDownAsClick();
    // Added after the recorder's listener, so Clicked is noted first. The button then goes off in
    // the middle of handling its own press, yet the up and the exit of that press must still
    // arrive.
    button->Clicked.AddListener([this] { button->SetIsInteractive(false); });
    Pointer(on, true);
    Pointer(on, false);
    Pointer(off, false);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"MouseEnter", "PointerDown", "Clicked", "PointerUp", "MouseExit"}));
    recorder.fired.clear();
    Tap(on);
    Pointer(off, false);
    EXPECT_TRUE(recorder.fired.empty()) << "a new press of the switched-off button is ignored";
}

TEST_F(VeskButtonTest, ListenerIsBoundFromEnablingToDisabling) {
    // Added to an object that is already on, so the binding has to be done by the time
    // AddComponent returns.
    auto* counter = button->GetGameObject().AddComponent<ClickCounter>();
    EXPECT_EQ(counter->Button(), button);
    Tap(on);
    EXPECT_EQ(counter->clicks, 1);
    // Only the listener goes off; the button keeps clicking. The count goes 1, 1, 2, while a
    // leftover binding would make it 2 here or 3 at the end.
    counter->SetEnabled(false);
    Tap(on);
    EXPECT_EQ(counter->clicks, 1);
    counter->SetEnabled(true);
    Tap(on);
    EXPECT_EQ(counter->clicks, 2) << "enabled again: bound once, not twice";
}

TEST_F(VeskButtonTest, ListenerWithoutAButtonIsAnErrorNamingTheObject) {
    test::LogCapture log;
    GameObject& bare = GetScene().CreateObject("Bare");
    auto* counter = bare.AddComponent<ClickCounter>();
    EXPECT_EQ(counter->Button(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("ClickCounter on 'Bare'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("needs a VeskButton"), std::string::npos) << log.Errors()[0];
    // The disabling path runs with no button to unbind from, and the error count must stay at one.
    bare.SetActive(false);
    EXPECT_EQ(log.Errors().size(), 1u) << "disabling the unbound listener is quiet";
}

TEST_F(VeskButtonTest, ClickedCallsSetInTheSceneFileRunBeforeCodeListeners) {
    // Play refers to Shop, which comes later in the file, so the reference can be resolved only
    // once both exist. Shop sits 500 units up, out of reach of the tap at the centre.
    Write("scenes/Menu.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Image"}, {"type": "VeskButton", "Clicked": [
            {"target": {"ref": "Canvas/Shop"}, "component": "VeskButton", "method": "SetIsInteractive", "argument": false}]}]},
        {"name": "Shop", "components": [{"type": "RectTransform", "anchoredPosition": [0, 500]}, {"type": "Image"},
                                        {"type": "VeskButton", "_disabledAlpha": 0.25}]}]}]})");
    engine->Scenes().LoadSceneNow("Menu");
    // The load replaces the scene, so the fixture's canvas is pointed at the new one. `button`
    // belongs to the scene before it and must not be used from here on.
    canvas = GetScene().Find("Canvas")->GetComponent<Canvas>();
    auto* play = GetScene().Find("Canvas/Play")->GetComponent<VeskButton>();
    auto* shop = GetScene().Find("Canvas/Shop")->GetComponent<VeskButton>();
    bool shopWasOn = false;
    play->Clicked.AddListener([&] { shopWasOn = shop->IsInteractive(); });
    Tap(on);
    EXPECT_FALSE(shop->IsInteractive());
    EXPECT_FALSE(shopWasOn) << "the scene call ran first";
    // The alpha is the shop's own _disabledAlpha, not the 0.7 that buttons without that field get
    // in the other tests.
    EXPECT_FLOAT_EQ(shop->GetComponent<Image>()->color.a, 0.25f);
}

TEST_F(VeskButtonTest, ButtonThatStartsNotInteractiveIsDimmedFromTheStart) {
    Write("scenes/Off.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Off", "components": [{"type": "Image"}, {"type": "VeskButton", "_isInteractive": false}]}]}]})");
    engine->Scenes().LoadSceneNow("Off");
    // No frame is run and no setter is called, so the dimming must already be done when the load
    // returns.
    EXPECT_FLOAT_EQ(GetScene().Find("Canvas/Off")->GetComponent<Image>()->color.a, 0.7f);
}

} // namespace
} // namespace vesk
