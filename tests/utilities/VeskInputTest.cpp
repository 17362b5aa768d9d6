/*
 * Checks the static input helper by feeding scripted pointer and key events to a test engine and
 * asking the helper about the active scene. A scripted event is taken in by the next Frame, so the
 * tests script, run a Frame and then query. The fixture covers pointer state, the four directions
 * with their two keys, the combined direction vector and the test for a pointer over the
 * interface. The swipe angle is a plain function and needs no engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskInput.h"

namespace vesk {
namespace {

class VeskInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
    }
    ScriptedInputSource& script() { return engine->GetInput().Script(); }
    void Frame() { engine->Frame(1.0f / 60); }

    std::unique_ptr<Engine> engine;
};

TEST(VeskInputAngle, ClockwiseFromStraightUp) {
    struct Case {
        glm::vec2 swipe;
        float angle;
    };
    // Angles run clockwise from up, above 0 and up to 360, so straight up gives 360 and not 0. The
    // length plays no part: {3, 3} gives 45, and {-2, 2} lies 45 degrees short of a full turn, at
    // 315.
    for (const Case& c : {Case{{0, 1}, 360}, Case{{1, 0}, 90}, Case{{0, -1}, 180}, Case{{-1, 0}, 270},
                          Case{{3, 3}, 45}, Case{{-2, 2}, 315}})
        EXPECT_NEAR(VeskInput::GetAngleFromSwipe(c.swipe), c.angle, 1e-3) << c.swipe.x << ", " << c.swipe.y;
}

TEST_F(VeskInputTest, PointerQueriesFollowThePrimaryPointer) {
    script().PressPointer({12, 34});
    Frame();
    EXPECT_EQ(VeskInput::MousePosition(engine->ActiveScene()), glm::vec3(12, 34, 0));
    EXPECT_TRUE(VeskInput::IsMousePressed(engine->ActiveScene()));
    EXPECT_TRUE(VeskInput::IsMousePressing(engine->ActiveScene()));
    script().ReleasePointer({15, 30});
    // The release carries its own position, which the query reports after the frame: 15, 30
    // replaces 12, 34.
    Frame();
    EXPECT_FALSE(VeskInput::IsMousePressing(engine->ActiveScene()));
    EXPECT_TRUE(VeskInput::IsMouseReleased(engine->ActiveScene()));
    EXPECT_EQ(VeskInput::MousePosition(engine->ActiveScene()), glm::vec3(15, 30, 0));
}

TEST_F(VeskInputTest, EachDirectionReadsItsArrowAndItsLetter) {
    // Holds the helper's functions as pointers, so one loop can check the four directions the same
    // way.
    struct Direction {
        const char* arrow;
        const char* letter;
        bool (*pressed)(const Scene&);
        bool (*pressing)(const Scene&);
        bool (*released)(const Scene&);
    };
    const Direction directions[] = {
        {"Left", "A", VeskInput::IsLeftPressed, VeskInput::IsLeftPressing, VeskInput::IsLeftReleased},
        {"Right", "D", VeskInput::IsRightPressed, VeskInput::IsRightPressing, VeskInput::IsRightReleased},
        {"Up", "W", VeskInput::IsUpPressed, VeskInput::IsUpPressing, VeskInput::IsUpReleased},
        {"Down", "S", VeskInput::IsDownPressed, VeskInput::IsDownPressing, VeskInput::IsDownReleased},
    };
    for (const Direction& d : directions) {
        for (const char* key : {d.arrow, d.letter}) {
            script().PressKey(key);
            Frame();
            EXPECT_TRUE(d.pressed(engine->ActiveScene()) && d.pressing(engine->ActiveScene())) << key;
            // Second frame with the key still down: pressed has ended after its one frame,
            // pressing goes on.
            Frame();
            EXPECT_TRUE(!d.pressed(engine->ActiveScene()) && d.pressing(engine->ActiveScene()) && !d.released(engine->ActiveScene())) << key;
            script().ReleaseKey(key);
            Frame();
            EXPECT_TRUE(!d.pressing(engine->ActiveScene()) && d.released(engine->ActiveScene())) << key;
        }
    }
    script().PressKey("Q");
    Frame();
    for (const Direction& d : directions) EXPECT_FALSE(d.pressing(engine->ActiveScene())) << "Q is not " << d.arrow;
}

TEST_F(VeskInputTest, DirectionFromHeldKeysWithItsTieRulesAndCallbacks) {
    // A nonzero value that must not show up in the results; the direction comes from the keys
    // alone.
    const glm::vec2 unused(5, 5);
    EXPECT_EQ(VeskInput::GetDirectionVectorFromArrowKeys(engine->ActiveScene(), unused), glm::vec3(0));
    script().PressKey("A");
    script().PressKey("D");
    script().PressKey("W");
    Frame();
    // Vertical input goes to z by default and to y when the last argument is false, so W gives {1,
    // 0, 1} here and {1, 1, 0} below.
    EXPECT_EQ(VeskInput::GetDirectionVectorFromArrowKeys(engine->ActiveScene(), unused), glm::vec3(1, 0, 1)) << "right wins over left";
    EXPECT_EQ(VeskInput::GetDirectionVectorFromArrowKeys(engine->ActiveScene(), unused, false), glm::vec3(1, 1, 0));
    script().PressKey("Down");
    script().ReleaseKey("D");
    Frame();
    std::string calls;
    const glm::vec3 v = VeskInput::GetDirectionVectorFromArrowKeys(engine->ActiveScene(), 
        unused, [&] { calls += "left "; }, [&] { calls += "right "; }, [&] { calls += "up "; },
        [&] { calls += "down "; });
    EXPECT_EQ(v, glm::vec3(-1, 0, -1)) << "down wins over up";
    // The held keys are now A, W and Down. Callbacks follow the held keys and not the resulting
    // vector, so up is called although down wins.
    EXPECT_EQ(calls, "left up down ");
    // Null callbacks are accepted and skipped.
    EXPECT_EQ(VeskInput::GetDirectionVectorFromArrowKeys(engine->ActiveScene(), unused, nullptr, nullptr, nullptr, nullptr, false),
              glm::vec3(-1, -1, 0));
}

TEST_F(VeskInputTest, MouseOverInterfaceRaycastsAtThePointer) {
    engine->SetScreen({1080, 1920});
    script().MovePointer({540, 960});
    Frame();
    EXPECT_FALSE(VeskInput::IsMouseOverInterface(engine->ActiveScene())) << "no event system";

    engine->AddModule<EventSystem>(&engine->Scenes()); // the engine's, reading no input of its own
    Canvas& canvas = *engine->ActiveScene().CreateObject("Canvas").AddComponent<Canvas>();
    GameObject& button = engine->ActiveScene().CreateObject("Button", &canvas.GetTransform());
    RectTransform::Of(button).SetSize({200, 100}); // centred: x 440..640, y 910..1010
    Image& image = *button.AddComponent<Image>();
    // No frame has run since the button was made, so its layout is brought up to date by hand
    // before the raycast.
    canvas.UpdateLayout();
    EXPECT_TRUE(VeskInput::IsMouseOverInterface(engine->ActiveScene()));
    script().MovePointer({700, 960});
    Frame();
    EXPECT_FALSE(VeskInput::IsMouseOverInterface(engine->ActiveScene()));
    script().MovePointer({450, 1000});
    Frame();
    EXPECT_TRUE(VeskInput::IsMouseOverInterface(engine->ActiveScene()));
    image.raycastTarget = false;
    EXPECT_FALSE(VeskInput::IsMouseOverInterface(engine->ActiveScene())) << "an element that lets the pointer through does not count";
}

} // namespace
} // namespace vesk
