/*
 * Drives a FingerCursor with scripted pointer and touch input and checks that a hand image follows
 * the pointer, fades in and changes scale while pressed, and goes back on release. Input is
 * scripted first, then a frame is run for the cursor to react to it. Checks after a single frame
 * catch a fade under way, while ExpectSettled runs past the end of the tweens.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "ride/FingerCursor.h"
#include "tests/ride/TrackRig.h"

namespace vesk {
namespace {

class FingerCursorTest : public test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        hand = scene().CreateObject("Hand").AddComponent<Image>();
        GameObject& cursorObject = scene().CreateObject("Cursor");
        // 1.5 differs from the pressed scale of 0.8 and is set on the cursor's object, not on the
        // hand's, so a released hand at 1.5 shows which scale is restored.
        cursorObject.GetTransform().SetLocalScale(glm::vec3(1.5f));
        cursor = cursorObject.AddComponent<FingerCursor>();
        cursor->_hand = hand;
        // A pointer at (100, 200) puts the hand at (110, 180).
        cursor->_followOffset = {10, -20, 0};
        cursor->_fadeDuration = 0.1f;
        cursor->_scaleDuration = 0.1f;
        cursor->_scaleTo = 0.8f;
    }
    ScriptedInputSource& script() { return engine->GetInput().Script(); }
    Transform& handTransform() { return hand->GetTransform(); }
    // Scale and alpha once every tween of a press or release has ended (0.1 s = 5 frames).
    void ExpectSettled(float alpha, float scale, const char* what) {
        // One frame more than the five a tween takes, so rounding in the step cannot leave it
        // unfinished.
        Frames(6);
        EXPECT_NEAR(hand->color.a, alpha, 1e-5f) << what;
        EXPECT_NEAR(handTransform().LocalScale().x, scale, 1e-5f) << what;
        EXPECT_NEAR(handTransform().LocalScale().z, scale, 1e-5f) << what;
    }

    Image* hand = nullptr;
    FingerCursor* cursor = nullptr;
};

TEST_F(FingerCursorTest, TheHandFollowsThePointerAndShowsWhilePressed) {
    script().MovePointer({100, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(hand->color.a, 0.0f) << "hidden at set-up";
    EXPECT_EQ(cursor->_handTransform.Get(), &handTransform());
    EXPECT_EQ(cursor->_startScale, glm::vec3(1.5f));
    EXPECT_EQ(handTransform().Position(), glm::vec3(110, 180, 0));

    script().PressPointer({300, 400});
    Frames(1);
    EXPECT_EQ(handTransform().Position(), glm::vec3(310, 380, 0));
    EXPECT_GT(hand->color.a, 0.0f);
    EXPECT_LT(hand->color.a, 1.0f) << "a fade, not a jump";
    ExpectSettled(1.0f, 0.8f, "pressed");

    script().ReleasePointer();
    Frames(1);
    EXPECT_LT(hand->color.a, 1.0f);
    EXPECT_GT(hand->color.a, 0.0f);
    ExpectSettled(0.0f, 1.5f, "released: back to the cursor's own scale");

    // A finger drives it the same way, from the finger's position.
    script().BeginTouch(0, {50, 60});
    Frames(1);
    EXPECT_EQ(handTransform().Position(), glm::vec3(60, 40, 0));
    ExpectSettled(1.0f, 0.8f, "finger down");
    script().EndTouch(0);
    ExpectSettled(0.0f, 1.5f, "finger up");
}

TEST_F(FingerCursorTest, AQuickTapEndsHidden) {
    Frames(1);
    script().PressPointer({10, 10});
    script().ReleasePointer(); // seen one frame later
    // The press takes the first frame and the release the second, so the hand is still partly
    // visible here. The next frame must lower the alpha; a press fade still running would raise
    // it.
    Frames(2);
    const float midway = hand->color.a;
    EXPECT_GT(midway, 0.0f);
    Frames(1);
    EXPECT_LT(hand->color.a, midway) << "the release fade takes over from where the press left it";
    ExpectSettled(0.0f, 1.5f, "tap");
}

} // namespace
} // namespace vesk
