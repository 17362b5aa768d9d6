/*
 * Runs small interface parts in a live engine and checks what they leave behind: overlays removed,
 * labels shifted, dots switched, phrases drawn, fields read from JSON. Most tests make an element,
 * set up its components while it is still off, switch it on and step frames, because the parts are
 * expected to act on their setup at that moment. Engine, scene and canvas come from the shared
 * fixture, and the dot tests add a list of dots in row order that the result strings are read
 * from.
 */
#include <optional>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "core/TrackableValue.h"
#include "interface/CanvasChild.h"
#include "interface/DefaultFontInjection.h"
#include "interface/Dot.h"
#include "interface/DotView.h"
#include "interface/MainCanvasMark.h"
#include "interface/RandomPhraseLabel.h"
#include "interface/SafeZoneOffsetY.h"
#include "interface/SetActivityOnGameState.h"
#include "interface/Tutorial.h"
#include "interface/Window.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/math/UiRect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "tests/interface/InterfaceFixture.h"
#include "utilities/EnumerableSugar.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

class TutorialsTest : public test::InterfaceFixture {
protected:
    ScriptedInputSource& Script() { return engine->GetInput().Script(); }
    // Looked up from the active scene on each call and dereferenced without a null test, so the
    // scene must be able to supply a machine when a test calls this.
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }
};

// ---- tap-to-start overlay ----

struct TutorialCase {
    // Both the setting given to the overlay and the expected outcome: RunningState must have been
    // entered exactly when this is true.
    bool pushRunState;
    bool byKey; // confirmed by a key, else by the pointer
};

class TutorialConfirmTest : public TutorialsTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialConfirmTest, TheFirstPressRemovesTheOverlayAndMayStartTheRun) {
    const TutorialCase& c = GetParam();
    GameObject& overlay = MakeElement("TapToStart", {0, 0}, {1080, 1920});
    overlay.AddComponent<Tutorial>()->_pushRunState = c.pushRunState;
    overlay.SetActive(true);
    // Three frames without input show that the overlay does not leave by itself. Without this
    // check, an overlay that had already vanished would pass the null test further down.
    engine->RunFrames(3);
    ASSERT_NE(GetScene().Find("TapToStart"), nullptr) << "waits for a press";
    if (c.byKey) Script().PressKey("Space");
    else Script().PressPointer(Screen({0, 0}));
    // One frame has to be enough both to deliver the scripted press and to take the object out of
    // the scene.
    engine->RunFrames(1);
    EXPECT_EQ(GetScene().Find("TapToStart"), nullptr);
    // The two checks are opposites on purpose. With the flag false, Was being false would still
    // allow some other state to have been pushed, and IsEmpty rules that out.
    EXPECT_EQ(Machine().Was<RunningState>(), c.pushRunState);
    EXPECT_EQ(Machine().IsEmpty(), !c.pushRunState) << "without the push the machine is not touched";
}

// The four rows are the full product of flag and input device, so a key and a pointer press are
// held to the same result.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialConfirmTest,
                         ::testing::Values(TutorialCase{true, false}, TutorialCase{true, true},
                                           TutorialCase{false, false}, TutorialCase{false, true}));

// ---- safe area ----

TEST_F(TutorialsTest, SafeZoneOffsetMovesDownOnlyWhenTheSafeAreaIsShorterThanTheScreen) {
    struct Case {
        std::optional<UiRect> safeArea;
        float shift;
    };
    // No safe area and one of the full 1080 x 1920 leave the label in place. Taking 80 off the
    // height gives a shift of -90, so the expected move is not simply the height difference.
    const Case cases[] = {{std::nullopt, 0.0f}, {UiRect(0, 0, 1080, 1920), 0.0f}, {UiRect(0, 0, 1080, 1840), -90.0f}};
    for (const Case& c : cases) {
        engine->SetSafeArea(c.safeArea);
        // The safe area is set before the label is switched on, and each case gets a new label,
        // since a label moved by an earlier case would no longer start from its rest position. The
        // reference is used throughout because several objects named "Score" pile up in the scene.
        GameObject& label = MakeElement("Score", {0, 800});
        label.AddComponent<SafeZoneOffsetY>();
        // Copied while the label is still off, so that the difference taken later holds just what
        // switching on and one frame did.
        const glm::vec3 before = label.GetTransform().Position();
        label.SetActive(true);
        engine->RunFrames(1);
        const glm::vec3 moved = label.GetTransform().Position() - before;
        EXPECT_NEAR(moved.y, c.shift, 1e-3f) << "safe height " << (c.safeArea ? c.safeArea->height : -1);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    }
}

// ---- dot row ----

// A row following its own value.
class CounterDots : public DotView {
public:
    TrackableValue<int> value{0};
    // Hands the base class a reference and not a copy, so a SetValue on the member is a change the
    // row can notice.
    TrackableValue<int>& Trackable() override { return value; }
};

class DotRowTest : public TutorialsTest {
protected:
    // A row of `count` dots, each with an "On" and an "Off" look; switched on.
    CounterDots& Row(int count, int value) {
        GameObject& row = GetScene().CreateObject("Row", &canvas->GetTransform());
        // The row stays off until its dots, their two looks and the start value exist.
        // SetActive(true) at the end is then the first moment the view draws, and it finds a
        // complete row.
        row.SetActive(false);
        for (int i = 0; i < count; ++i) {
            GameObject& dotObject = GetScene().CreateObject("Dot" + std::to_string(i + 1), &row.GetTransform());
            Dot* dot = dotObject.AddComponent<Dot>();
            dot->_onBody = &GetScene().CreateObject("On", &dotObject.GetTransform());
            dot->_offBody = &GetScene().CreateObject("Off", &dotObject.GetTransform());
            // Creation order is the order of the characters in Looks(). A second call of Row in
            // one test would append its dots to the same list.
            dots.push_back(dot);
        }
        auto* view = row.AddComponent<CounterDots>();
        view->value.SetValue(value);
        row.SetActive(true);
        return *view;
    }
    // '1' for a dot showing its filled look only, '0' for the empty look only, '?' otherwise.
    std::string Looks() const {
        std::string s;
        for (const Dot* d : dots) {
            const bool on = d->_onBody->ActiveSelf(), off = d->_offBody->ActiveSelf();
            // Both looks are created the same way, so a dot that was never drawn has them in the
            // same state and reads '?', which cannot be mistaken for an empty or a filled dot.
            s += on && !off ? '1' : off && !on ? '0' : '?';
        }
        return s;
    }
    std::vector<Dot*> dots;
};

TEST_F(DotRowTest, RedrawFillsTheFirstDotsAndFollowsTheValueWhileOn) {
    CounterDots& row = Row(5, 3);
    // No frame has run since the row was switched on, so the drawing must happen inside the
    // activation itself. The same holds for the SetValue calls below, which are checked at once.
    EXPECT_EQ(Looks(), "11100");
    row.value.SetValue(9);
    EXPECT_EQ(Looks(), "11111") << "more than the dots fills them all";
    row.value.SetValue(0);
    EXPECT_EQ(Looks(), "00000");
    // The value changes to 2 while the row is off, so "11000" can appear only if switching on
    // reads the value afresh instead of keeping the "00000" drawn before.
    row.GetGameObject().SetActive(false);
    row.value.SetValue(2);
    row.GetGameObject().SetActive(true);
    EXPECT_EQ(Looks(), "11000") << "switching on draws the current value";
    row.GetGameObject().SetActive(false);
    row.value.SetValue(4);
    EXPECT_EQ(Looks(), "11000") << "an off row does not follow";
}

TEST_F(DotRowTest, ChangesPopTheShownLookOnlyAfterTheDotsFirstTenthOfASecond) {
    engine->Frame(1.0f); // a row made later in the game: its first draw comes before the dots' first frame
    CounterDots& row = Row(2, 0);
    engine->RunFrames(1);
    EXPECT_EQ(dots[0]->_offBody->GetTransform().LocalScale(), glm::vec3(1)) << "the first draw does not pop";
    // The dots are one frame of 1/60 s old here and about 0.03 s old at the check, well under the
    // tenth of a second, so the newly filled first dot must stay at scale 1.
    row.value.SetValue(1);
    engine->RunFrames(1);
    EXPECT_EQ(dots[0]->_onBody->GetTransform().LocalScale(), glm::vec3(1)) << "too early to pop";
    // Brings the age of the dots to about 0.23 s, past the limit. The next change, from 1 to 2,
    // fills the second dot, which is why dots[1] is the one examined.
    engine->Frame(0.2f);
    row.value.SetValue(2);
    // A short frame lands in the middle of the pop. After a long one the scale could be back at 1
    // and the change would go unseen.
    engine->Frame(0.02f);
    EXPECT_NE(dots[1]->_onBody->GetTransform().LocalScale(), glm::vec3(1));
}

// ---- random phrase ----

TEST_F(TutorialsTest, RandomPhraseLabelShowsADrawnPhraseAndNeedsAText) {
    const std::vector<std::string> phrases{"Great!", "Wow!", "Cool!", "Nice!"};
    VeskMath::Seed(21);
    const std::string expected = EnumerableSugar::GetRandomElement(phrases);
    // Seeding again rewinds the generator, so the label's own draw repeats the one made for
    // `expected`. Any other random draw between this line and the label's would break the match.
    VeskMath::Seed(21);
    GameObject& label = MakeElement("Praise", {0, 0});
    Text* text = label.AddComponent<Text>();
    label.AddComponent<RandomPhraseLabel>()->_phrases = phrases;
    label.SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(text->text, expected);

    // Capturing starts after the first label is done, so the message can come only from what
    // follows, the object without a Text.
    test::LogCapture log;
    GameObject& bare = MakeElement("Bare", {0, 0});
    bare.AddComponent<RandomPhraseLabel>()->_phrases = phrases;
    bare.SetActive(true);
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("text wanted to have default font"));
}

// ---- canvas child ----

TEST_F(TutorialsTest, CanvasChildMovesUnderTheCanvas) {
    // Made without a parent, so the canvas can become its parent only through the component, which
    // gets one frame to do it.
    GameObject& hint = GetScene().CreateObject("Hint");
    hint.AddComponent<CanvasChild>();
    engine->RunFrames(1);
    EXPECT_EQ(hint.GetTransform().Parent(), &canvas->GetTransform());
}

// ---- scene files ----

TEST_F(TutorialsTest, TheSmallPartsLoadFromASceneFileWithTheirFields) {
    // The file mixes the kinds of value the loader must take: booleans, numbers, strings in a
    // list, references by object name, and null both as a list entry and as a single reference.
    Write("scenes/Hud.json", R"({"objects": [
        {"name": "Overlay", "active": false, "components": [{"type": "Tutorial", "_pushRunState": true}]},
        {"name": "WinWindow", "active": false, "components": [{"type": "Window", "_openDelay": 1.5}]},
        {"name": "Hud", "components": [{"type": "SetActivityOnGameState", "_toggleToActive": false, "_delay": 0.25,
            "_onWin": [{"ref": "WinWindow"}], "_onGameFinish": [null]}]},
        {"name": "Praise", "active": false, "components": [{"type": "Text"}, {"type": "RandomPhraseLabel", "_phrases": ["Go!"]}]},
        {"name": "Marks", "components": [{"type": "MainCanvasMark"}, {"type": "DefaultFontInjection", "_isOn": false},
            {"type": "SafeZoneOffsetY"}, {"type": "CanvasChild"},
            {"type": "Dot", "_onBody": {"ref": "WinWindow"}, "_offBody": null}]}]})");
    engine->Scenes().LoadSceneNow("Hud");
    // Taken after the load, because loading puts a new scene in place of the fixture's.
    Scene& s = GetScene();
    // The return type is spelled out because a lambda would otherwise deduce a plain GameObject
    // and try to return a copy. Empty entries of the object list are skipped.
    const auto find = [&](const char* name) -> GameObject& {
        for (const auto& o : s.Objects())
            if (o && o->Name() == name) return *o;
        // A missing object ends the test with its name in the exception, so callers can use the
        // result without a null check.
        throw Error(name);
    };
    EXPECT_TRUE(find("Overlay").GetComponent<Tutorial>()->_pushRunState);
    EXPECT_FLOAT_EQ(find("WinWindow").GetComponent<Window>()->OpenDelay(), 1.5f);
    const auto* hud = find("Hud").GetComponent<SetActivityOnGameState>();
    EXPECT_FALSE(hud->_toggleToActive);
    EXPECT_FLOAT_EQ(hud->_delay, 0.25f);
    // Fatal on a wrong size, since the next line reads element 0.
    ASSERT_EQ(hud->_onWin.size(), 1u);
    EXPECT_EQ(hud->_onWin[0].Get(), &find("WinWindow"));
    EXPECT_EQ(find("Praise").GetComponent<RandomPhraseLabel>()->_phrases, std::vector<std::string>{"Go!"});
    GameObject& marks = find("Marks");
    EXPECT_FALSE(marks.GetComponent<DefaultFontInjection>()->_isOn);
    EXPECT_NE(marks.GetComponent<MainCanvasMark>(), nullptr);
    EXPECT_EQ(marks.GetComponent<Dot>()->_onBody.Get(), &find("WinWindow"));
}

} // namespace
} // namespace vesk
