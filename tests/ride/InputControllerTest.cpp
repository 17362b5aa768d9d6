/*
 * Checks how InputController turns finger and mouse movement into isTouching and a horizontal drag
 * between -1 and 1. The expected values put full drag at 20 px per frame: 10 px gives 0.5 and 4 px
 * gives 0.2. Each Expect runs exactly one frame, so everything scripted between two of them
 * reaches the controller together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/Scene.h"
#include "ride/InputController.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

class InputControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughRide();
        engine = test::MakeEngine();
        controller = engine->ActiveScene().CreateObject("Input").AddComponent<InputController>();
        engine->RunFrames(1);
    }
    ScriptedInputSource& script() { return engine->GetInput().Script(); }
    // One frame, then the controller's reading of it.
    void Expect(bool touching, float drag, const char* what) {
        engine->RunFrames(1);
        EXPECT_EQ(controller->isTouching, touching) << what;
        EXPECT_FLOAT_EQ(controller->horizontalDrag, drag) << what;
    }

    std::unique_ptr<Engine> engine;
    InputController* controller = nullptr;
};

TEST_F(InputControllerTest, FingerDragScalesAndClampsOnlyWhileMoving) {
    Expect(false, 0.0f, "no finger");
    script().BeginTouch(0, {200, 300});
    Expect(true, 0.0f, "just touched");
    Expect(true, 0.0f, "resting");
    script().MoveTouch(0, {210, 340});
    Expect(true, 0.5f, "10 px right");
    // From 210 to 170 is -40 px, or -2 before clamping.
    script().MoveTouch(0, {170, 340});
    Expect(true, -1.0f, "40 px left, clamped");
    // The finger moves 4 px right and 240 px vertically; 4 / 20 gives 0.2.
    script().MoveTouch(0, {174, 100});
    Expect(true, 0.2f, "only the horizontal movement counts");
    script().BeginTouch(1, {0, 0});
    // 100 px would clamp to 1 if this finger were read.
    script().MoveTouch(1, {100, 0});
    Expect(true, 0.0f, "a second finger does not steer");
    script().EndTouch(0);
    script().EndTouch(1);
    // A lifted finger still counts as touching for one frame, unlike the mouse button below, whose
    // release shows at once.
    Expect(true, 0.0f, "lifting");
    Expect(false, 0.0f, "lifted");
}

TEST_F(InputControllerTest, MouseDragMeasuresFromTheLastHeldFrame) {
    script().MovePointer({300, 50});
    Expect(false, 0.0f, "hovering");
    script().PressPointer({300, 50});
    Expect(true, 0.0f, "pressed");
    script().MovePointer({310, 80});
    Expect(true, 0.5f, "10 px right");
    // The reference point moves on with each held frame; measured from the press, this would still
    // read 0.5.
    Expect(true, 0.0f, "held still");
    script().MovePointer({250, 80});
    Expect(true, -1.0f, "60 px left, clamped");
    script().ReleasePointer();
    Expect(false, 0.0f, "released");
    EXPECT_EQ(controller->_prevMousePos, glm::vec3(250, 80, 0)) << "kept while the button is up";
    script().MovePointer({600, 80});
    // Measured from the kept x of 250, the jump to 600 would read as full drag to the right. The
    // press frame has to take 600 as its new reference, from which the next move is -4 px.
    script().PressPointer({600, 80});
    Expect(true, 0.0f, "a new press starts a new drag, with no jump from where the last one ended");
    script().MovePointer({596, 80});
    Expect(true, -0.2f, "4 px left");
}

} // namespace
} // namespace vesk
