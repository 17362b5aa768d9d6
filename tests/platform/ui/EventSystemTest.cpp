/*
 * Checks which interface element receives a pointer and in what order the pointer events arrive.
 * Boxes with images are placed on canvases in screen pixels, pointer readings are fed by hand to
 * an EventSystem, and recorder components append a line such as "A.Down" to a shared list. Take
 * returns that list and empties it, so each comparison covers only what happened since the last
 * one. The tests go from plain hit order through edits made under a resting pointer to failing
 * handlers, and finally to an event system that the engine itself runs from its input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

// Recorders are created by AddComponent without arguments, so they find the list through this
// pointer. The fixture sets it for the length of a test, and it must be set before any event
// reaches a recorder.
std::vector<std::string>* g_events = nullptr;

// Writes "<object>.<event>" for every pointer event it receives.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }
    void OnPointerEnter(const PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Note("Exit", d); }
    // A copy of the data of the latest event, so it can be read after the call has returned.
    PointerEventData last;

private:
    void Note(const char* what, const PointerEventData& d) {
        last = d;
        g_events->push_back(Name() + "." + what);
    }
};

// Only clicks, and fails at them.
class BrokenClick : public Component, public IPointerClickHandler {
public:
    // Throws a standard exception rather than the platform's own error type, so the event system
    // has to cope with both.
    void OnPointerClick(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

using Events = std::vector<std::string>;

// A 1080 x 1920 canvas at one pixel per unit; boxes are placed by their centre in screen pixels.
class EventSystemTest : public test::UiFixture {
protected:
    // The base class goes first because it makes the engine used below. The fixture's event system
    // is not a module of that engine: it is only told which scenes to look at and receives its
    // readings from the tests.
    void SetUp() override {
        UiFixture::SetUp();
        g_events = &events;
        system.SetScenes(&engine->Scenes());
        canvas = &MakeCanvas();
    }
    void TearDown() override {
        g_events = nullptr;
        UiFixture::TearDown();
    }
    // A box with an image (a raycast target) and, when asked, a recorder.
    GameObject& Box(const std::string& name, Component& parent, glm::vec2 centre, glm::vec2 size, bool recorder = true) {
        // Turns a screen position into an offset from the parent, so nested boxes can be given in
        // screen pixels too. A child at x 330 in a parent at x 400 is made with an offset of -70.
        const glm::vec2 parentCentre(parent.GetTransform().Position());
        RectTransform& rt = MakeBox(name, parent, centre - parentCentre, size);
        rt.GetGameObject().AddComponent<Image>();
        // Without a recorder the box can still be hit, but handles nothing itself.
        if (recorder) rt.GetGameObject().AddComponent<PointerRecorder>();
        return rt.GetGameObject();
    }
    void Mouse(glm::vec2 at, bool pressed) { system.Feed({kMousePointerId, at, pressed}); }
    // Two readings, press and release, with no movement reported in between even when the two
    // points differ.
    void Tap(glm::vec2 down, glm::vec2 up) {
        Mouse(down, true);
        Mouse(up, false);
    }
    // Exchange hands back the old contents and leaves an empty list for the next check.
    Events Take() { return std::exchange(events, {}); }

    Events events;
    Canvas* canvas = nullptr;
    EventSystem system;
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePress) {
    // B is drawn after A and overlaps its right half; C is A's child.
    GameObject& a = Box("A", *canvas, {400, 1000}, {200, 200});
    Box("B", *canvas, {500, 1000}, {200, 200});
    Box("C", *a.GetComponent<RectTransform>(), {330, 1000}, {40, 40});
    // x 450 lies in both A (300 to 500) and B (400 to 600), and the one drawn later wins. x 370 is
    // in A alone, as C covers only 310 to 350; over C the child wins against its parent.
    EXPECT_EQ(system.Raycast({450, 1000})->Name(), "B");
    EXPECT_EQ(system.Raycast({370, 1000})->Name(), "A");
    EXPECT_EQ(system.Raycast({330, 1000})->Name(), "C");
    EXPECT_EQ(system.Raycast({100, 100}), nullptr);
    Tap({450, 1000}, {450, 1000});
    // The first reading is already a press, so the enter has to be delivered before the down.
    EXPECT_EQ(Take(), (Events{"B.Enter", "B.Down", "B.Up", "B.Click"}));
}

TEST_F(EventSystemTest, CanvasSortOrderDecidesBeforeHierarchy) {
    Box("Low", *canvas, {500, 500}, {100, 100});
    Canvas& high = MakeCanvas("Popup", 5);
    Box("High", high, {500, 500}, {100, 100});
    Canvas& late = MakeCanvas("Late", 5);
    Box("SameOrderLater", late, {600, 500}, {100, 100});
    // Made after the other box but on the earlier of two canvases with equal order. The later
    // canvas must win, not the later box.
    Box("SameOrderEarlier", high, {600, 500}, {100, 100});
    EXPECT_EQ(system.Raycast({500, 500})->Name(), "High");
    EXPECT_EQ(system.Raycast({600, 500})->Name(), "SameOrderLater");
    // The order is changed on a live canvas and must count at the very next raycast.
    high.sortingOrder = -1;
    EXPECT_EQ(system.Raycast({500, 500})->Name(), "Low");
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    // A label without handlers inside a button: the press goes to the button.
    GameObject& button = Box("Button", *canvas, {540, 960}, {300, 100});
    GameObject& label = Box("Label", *button.GetComponent<RectTransform>(), {540, 960}, {200, 50}, false);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(Take(), (Events{"Button.Enter", "Button.Down", "Button.Up", "Button.Click"}));
    // The event is handled by the button, yet it still names the label as the object that was
    // actually hit.
    EXPECT_EQ(button.GetComponent<PointerRecorder>()->last.hitObject, &label);
}

TEST_F(EventSystemTest, WhatCannotBeHitLetsThePointerThrough) {
    Box("Below", *canvas, {540, 960}, {300, 300});
    GameObject& above = Box("Above", *canvas, {540, 960}, {300, 300});
    // Each way of taking the upper box out of the hit test comes with its undo, so the cases can
    // share one pair of boxes.
    struct Case {
        const char* name;
        void (*block)(GameObject&);
        void (*unblock)(GameObject&);
    };
    const Case cases[] = {
        {"raycastTarget off", [](GameObject& g) { g.GetComponent<Image>()->raycastTarget = false; },
         [](GameObject& g) { g.GetComponent<Image>()->raycastTarget = true; }},
        {"object switched off", [](GameObject& g) { g.SetActive(false); }, [](GameObject& g) { g.SetActive(true); }},
        {"graphic disabled", [](GameObject& g) { g.GetComponent<Image>()->SetEnabled(false); },
         [](GameObject& g) { g.GetComponent<Image>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        c.block(above);
        EXPECT_EQ(system.Raycast({540, 960})->Name(), "Below") << c.name;
        // Undoing and asking again shows that the block itself made the difference and leaves the
        // upper box ready for the next case.
        c.unblock(above);
        EXPECT_EQ(system.Raycast({540, 960})->Name(), "Above") << c.name;
    }
    // A disabled handler gets nothing, but its graphic still takes the hit.
    above.GetComponent<PointerRecorder>()->SetEnabled(false);
    Tap({540, 960}, {540, 960});
    // The box below has a working recorder at the same point, and it must stay silent: a hit that
    // finds no handler is not passed on to what lies underneath.
    EXPECT_EQ(Take(), Events{});
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMovingPointer) {
    // The panel covers x 240 to 840 and y 660 to 1260, with the button in its middle. The other
    // box ends at y 450 and so lies clear of the panel.
    GameObject& panel = Box("Panel", *canvas, {540, 960}, {600, 600});
    Box("Button", *panel.GetComponent<RectTransform>(), {540, 960}, {200, 100});
    Box("Other", *canvas, {540, 400}, {200, 100});
    Mouse({50, 50}, false);
    EXPECT_EQ(Take(), Events{});
    Mouse({300, 960}, false); // the panel only
    EXPECT_EQ(Take(), Events{"Panel.Enter"});
    Mouse({540, 960}, false); // the button, inside the panel: the panel is not left
    EXPECT_EQ(Take(), Events{"Button.Enter"});
    Mouse({545, 965}, false);
    EXPECT_EQ(Take(), Events{});
    Mouse({540, 400}, false); // straight to another element
    // Exits come before the enter, and the inner object is left before the one around it.
    EXPECT_EQ(Take(), (Events{"Button.Exit", "Panel.Exit", "Other.Enter"}));
    Mouse({50, 50}, false);
    EXPECT_EQ(Take(), Events{"Other.Exit"});
}

// A reading at the same point after an edit of the interface sees the edit, though nothing about
// the pointer changed.
struct StillPointerCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get all they may
    // edit as arguments.
    void (*edit)(GameObject& box, GameObject& panel, Canvas& canvas, Engine& engine);
    // The events of the one reading made after the edit.
    Events expected;
};

// A box that is moved, shrunk or only loses its hit still hears its exit. An object that was
// switched off or destroyed hears nothing, hence the empty lists. When the box moves from the
// panel to the canvas it is still under the pointer, so only the panel is left.
const StillPointerCase kStillPointerCases[] = {
    {"box moved through its transform", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.GetTransform().SetPosition({100, 100, 0}); },
     {"Box.Exit"}},
    {"panel under it moved", [](GameObject&, GameObject& p, Canvas&, Engine&) { p.GetTransform().Translate({0, 700, 0}); },
     {"Box.Exit", "Panel.Exit"}},
    {"box shrunk", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.GetComponent<RectTransform>()->SetSizeDelta({0, 0}); },
     {"Box.Exit"}},
    {"box scaled down", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.GetTransform().SetLocalScale({0.1f, 0.1f, 1}); },
     {"Box.Exit"}},
    {"raycast target cleared", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.GetComponent<Image>()->raycastTarget = false; },
     {"Box.Exit"}},
    {"image disabled", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.GetComponent<Image>()->SetEnabled(false); },
     {"Box.Exit"}},
    {"box switched off", [](GameObject& b, GameObject&, Canvas&, Engine&) { b.SetActive(false); }, {}},
    {"panel's parent switched off", [](GameObject&, GameObject& p, Canvas&, Engine&) { p.GetTransform().Parent()->GetGameObject().SetActive(false); },
     {}},
    {"box moved out of the panel", [](GameObject& b, GameObject&, Canvas& c, Engine&) { b.GetTransform().SetParent(&c.GetTransform()); },
     {"Panel.Exit"}},
    {"box destroyed", [](GameObject& b, GameObject&, Canvas&, Engine&) { DestroyImmediate(b); }, {}},
    {"screen resized under a height-matched canvas", [](GameObject&, GameObject&, Canvas& c, Engine& e) {
         // With the height deciding the scale, halving the screen height halves the interface. The
         // panel, the lower half of a screen 960 high, then ends at y 480, below the pointer at y
         // 520.
         c.matchWidthOrHeight = 1.0f;
         e.SetScreen({1080, 960});
         c.UpdateLayout();
     },
     {"Box.Exit", "Panel.Exit"}},
};

TEST_F(EventSystemTest, AnEditUnderAStillPointerIsSeen) {
    for (const StillPointerCase& c : kStillPointerCases) {
        SCOPED_TRACE(c.name);
        // The edits are destructive, so the engine and canvas are built anew for each one. The
        // event system object stays the same and is pointed at the new scenes by SetUp.
        TearDown();
        SetUp();
        // The panel stretches over the lower half of its parent, which stretches over the canvas.
        GameObject& holder = MakeRect("Holder", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).GetGameObject();
        GameObject& panel = MakeRect("Panel", *holder.GetComponent<RectTransform>(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                     {0, 0}).GetGameObject();
        panel.AddComponent<Image>();
        panel.AddComponent<PointerRecorder>();
        // Covers x 440 to 640 and y 400 to 600, so the pointer at (560, 520) is inside the box and
        // the panel, but off the centre. That is why scaling the box to a tenth, 530 to 550
        // across, is enough to lose it.
        GameObject& box = Box("Box", *panel.GetComponent<RectTransform>(), {540, 500}, {200, 200});
        Mouse({560, 520}, false);
        ASSERT_EQ(Take(), (Events{"Box.Enter", "Panel.Enter"}));
        // A repeated reading without an edit must be silent; only then can the events after the
        // edit be put down to the edit.
        Mouse({560, 520}, false);
        ASSERT_EQ(Take(), Events{});
        c.edit(box, panel, *canvas, *engine);
        Mouse({560, 520}, false);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(EventSystemTest, AMoveOfTheObjectACanvasHangsUnderIsSeenBeforeTheCanvasFollowsTheScreen) {
    GameObject& rider = GetScene().CreateObject("Rider");
    Canvas& label = MakeCanvas("Label", 1);
    label.GetTransform().SetParent(&rider.GetTransform());
    Box("Tag", label, {540, 960}, {100, 100});
    Mouse({540, 960}, false);
    EXPECT_EQ(Take(), Events{"Tag.Enter"});
    // The tag goes along from 490..590 to 790..890. No frame and no layout update runs before the
    // next reading, so the hit test has to notice the move of the parent by itself.
    rider.GetTransform().SetPosition({300, 0, 0});
    Mouse({540, 960}, false);
    EXPECT_EQ(Take(), Events{"Tag.Exit"});
}

TEST_F(EventSystemTest, AnElementAddedOrACanvasRaisedUnderAStillPointerTakesIt) {
    Box("Low", *canvas, {540, 960}, {200, 200});
    Canvas& other = MakeCanvas("Other", -1);
    Box("Behind", other, {540, 960}, {200, 200});
    Mouse({540, 960}, false);
    EXPECT_EQ(Take(), Events{"Low.Enter"});
    // Same canvas and same centre as the first box, but added later and so on top of it.
    Box("High", *canvas, {540, 960}, {100, 100});
    Mouse({540, 960}, false);
    EXPECT_EQ(Take(), (Events{"Low.Exit", "High.Enter"}));
    // Raised from below the main canvas to above it, which uncovers the box that has been there
    // all along.
    other.sortingOrder = 1;
    Mouse({540, 960}, false);
    EXPECT_EQ(Take(), (Events{"High.Exit", "Behind.Enter"}));
}

TEST_F(EventSystemTest, AClickNeedsTheUpOverTheObjectThatTookTheDown) {
    Box("A", *canvas, {300, 960}, {200, 200});
    Box("B", *canvas, {800, 960}, {200, 200});
    Tap({300, 960}, {800, 960});
    // The up goes to A, which took the down, although the pointer is over B by then. The change
    // from A to B is reported first, and neither box gets a click.
    EXPECT_EQ(Take(), (Events{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up"}));
    Mouse({50, 50}, false);
    // Throws away the exit from B, which is not part of the next check.
    Take();
    Tap({50, 50}, {300, 960}); // down over nothing: no up, no click
    EXPECT_EQ(Take(), Events{"A.Enter"});
    // The pointer is already over A from the reading before, so no second enter comes.
    Tap({300, 960}, {310, 950}); // moving within the object still clicks
    EXPECT_EQ(Take(), (Events{"A.Down", "A.Up", "A.Click"}));
}

TEST_F(EventSystemTest, EventDataCarriesPressAndMovement) {
    GameObject& a = Box("A", *canvas, {300, 960}, {200, 200});
    // A reference, so it shows the newest event after each reading below.
    const PointerEventData& last = a.GetComponent<PointerRecorder>()->last;
    Mouse({290, 950}, false);
    Mouse({300, 960}, true);
    EXPECT_EQ(last.position, glm::vec2(300, 960));
    // Movement is measured from the reading before, here (290, 950), even if that one pressed
    // nothing.
    EXPECT_EQ(last.delta, glm::vec2(10, 10));
    system.Feed({kMousePointerId, {320, 970}, false, PointerButton::Left});
    EXPECT_EQ(g_events->back(), "A.Click");
    // The press position stays where the button went down, while the movement follows the release
    // point: (320, 970) less (300, 960) is (20, 10).
    EXPECT_EQ(last.pressPosition, glm::vec2(300, 960));
    EXPECT_EQ(last.delta, glm::vec2(20, 10));
    EXPECT_EQ(last.pointerId, kMousePointerId);
}

TEST_F(EventSystemTest, ATouchEntersOnPressAndExitsWhenLifted) {
    Box("A", *canvas, {300, 960}, {200, 200});
    system.Feed({3, {300, 960}, true});
    EXPECT_TRUE(system.IsPointerOverInterface(3));
    // The last flag ends the pointer with this reading. The release is still handled in full,
    // click included, before the exit.
    system.Feed({3, {300, 960}, false, PointerButton::Left, true});
    EXPECT_EQ(Take(), (Events{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
    EXPECT_FALSE(system.IsPointerOverInterface(3));
}

TEST_F(EventSystemTest, PointerOverInterfaceCountsAnyRaycastTarget) {
    // Has an image but no handler, and must count all the same.
    GameObject& plain = Box("Plain", *canvas, {300, 960}, {200, 200}, false);
    EXPECT_FALSE(system.IsPointerOverInterface()); // never seen
    Mouse({300, 960}, false);
    EXPECT_TRUE(system.IsPointerOverInterface());
    // Asked again after the element went away, without a new reading.
    plain.SetActive(false);
    // The answer cannot be one remembered from the last reading, since the element was switched
    // off after it.
    EXPECT_FALSE(system.IsPointerOverInterface());
    Mouse({900, 100}, false);
    EXPECT_FALSE(system.IsPointerOverInterface());
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersRun) {
    test::LogCapture log;
    GameObject& a = Box("A", *canvas, {300, 960}, {200, 200});
    // Sits between two recorders on one object, so a failure that stopped the delivery would cost
    // the second recorder its click.
    a.AddComponent<BrokenClick>();
    a.AddComponent<PointerRecorder>(); // a second recorder after the broken one
    Tap({300, 960}, {300, 960});
    // Counted rather than compared as a list, because both recorders write the same lines.
    EXPECT_EQ(std::count(events.begin(), events.end(), "A.Click"), 2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("OnPointerClick"), std::string::npos);
    // The log line has to name the object and carry the exception's own text.
    EXPECT_NE(log.Errors()[0].find("'A' failed: boom"), std::string::npos);
}

TEST_F(EventSystemTest, AHandlerThatSwitchesItsTargetOffEndsTheRouting) {
    GameObject& a = Box("A", *canvas, {300, 960}, {200, 200});
    struct Closer : public Component, public IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { GetGameObject().SetActive(false); }
    };
    // Added after the recorder that Box put there, so the recorder notes the down before the
    // object goes off.
    a.AddComponent<Closer>();
    Tap({300, 960}, {300, 960});
    // The recorder came before the closer for Down; after it the object is off: no up, no click.
    EXPECT_EQ(Take(), (Events{"A.Enter", "A.Down"}));
}

TEST_F(EventSystemTest, ReadsThePrimaryPointerOfTheInput) {
    Box("A", *canvas, {300, 960}, {200, 200});
    // An event system of the engine's, after its input module.
    Input& input = engine->GetInput();
    // This one is run by the engine with each frame; the fixture's own event system gets no
    // readings in this test. Its events still reach the same list, since recorders write to the
    // shared pointer.
    EventSystem& added = engine->AddModule<EventSystem>(&engine->Scenes());
    added.SetInput(&input);
    // Code in a scene must get this same module through the scene's services.
    EXPECT_EQ(&engine->ActiveScene().Services().GetEvents(), &added);
    EXPECT_THROW(engine->AddModule<EventSystem>(&engine->Scenes()), Error) << "one event system an engine";
    input.Script().PressPointer({300, 960});
    // A frame between press and release lets the event system see the pointer down; with both in
    // one frame it might only find it up.
    engine->RunFrames(1);
    input.Script().ReleasePointer();
    engine->RunFrames(1);
    EXPECT_EQ(Take(), (Events{"A.Enter", "A.Down", "A.Up", "A.Click"}));
}

} // namespace
} // namespace vesk
