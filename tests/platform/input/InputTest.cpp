/*
 * Feeds scripted pointer, key and touch events to an engine and checks what Input reports after
 * each frame. Events are queued on the ScriptedInputSource and take effect in a following engine
 * frame, so a test scripts, then calls Frame, then asserts. Down and up states last for one frame,
 * while held states carry over until a release. The last part runs one longer script twice and
 * compares the traces.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/base/Error.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// An engine whose input comes from its script; Frame() runs one 1/60 s frame.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine = test::MakeEngine(); }
    Input& input() { return engine->GetInput(); }
    ScriptedInputSource& script() { return input().Script(); }
    void Frame() { engine->Frame(1.0f / 60); }

    std::unique_ptr<Engine> engine;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithPerFrameMovement) {
    script().BeginTouch(3, {100, 200});
    Frame();
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 3);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // Movement is measured from the previous frame's position, whatever lies between: 110 - 100 =
    // 10 and 230 - 200 = 30.
    script().MoveTouch(3, {104, 210});
    script().MoveTouch(3, {110, 230});
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(110, 230));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, glm::vec2(10, 30)) << "moves of one frame add up";

    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().GetTouch(0).deltaPosition, glm::vec2(0, 0));

    script().EndTouch(3);
    Frame();
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(110, 230)) << "lifts where it was";

    // An ended touch stays in the list for one frame so that it can be seen. After that, index 0
    // is out of range and throws.
    Frame();
    EXPECT_EQ(input().TouchCount(), 0);
    EXPECT_THROW(input().GetTouch(0), Error);
}

TEST_F(InputTest, TouchesKeepTheirOrderAndCancelIsItsOwnPhase) {
    // Finger 1 is listed first because it touched first; the list is not sorted by finger id.
    script().BeginTouch(1, {10, 10});
    script().BeginTouch(0, {20, 20});
    Frame();
    script().CancelTouch(1);
    script().MoveTouch(0, {20, 25});
    Frame();
    ASSERT_EQ(input().TouchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Moved);
    // The cancelled touch leaves after its one frame, and finger 0 moves up to index 0.
    Frame();
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, PointerDownHeldAndUpEachLastOneFrame) {
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    // One row for each frame. The release is scripted before frame 3, so held covers frames 0 to 2
    // and is already false in the frame that reports up.
    const Seen expected[] = {{true, true, false}, {false, true, false}, {false, true, false},
                             {false, false, true}, {false, false, false}, {false, false, false}};
    script().PressPointer({50, 60});
    for (int i = 0; i < 6; ++i) {
        if (i == 3) script().ReleasePointer();
        Frame();
        const Seen seen{input().PointerDown(), input().PointerHeld(), input().PointerUp()};
        EXPECT_TRUE(seen == expected[i]) << "frame " << i << ": down " << seen.down << " held " << seen.held << " up "
                                         << seen.up;
    }
    EXPECT_EQ(input().PointerPosition(), glm::vec2(50, 60));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSplitOverTwoFrames) {
    // A release that follows its press within one frame is put off, together with what was queued
    // after it. Frame 1 takes the pointer press, frame 2 its release and the Space press, frame 3
    // the Space release and the start of the touch, and frame 4 the end of the touch.
    script().PressPointer({1, 1});
    script().ReleasePointer({2, 2});
    script().PressKey("Space");
    script().ReleaseKey("Space");
    script().BeginTouch(0, {5, 5});
    script().EndTouch(0, {9, 5});
    Frame();
    EXPECT_TRUE(input().PointerDown());
    EXPECT_FALSE(input().PointerUp());
    EXPECT_FALSE(input().GetKeyDown("Space")) << "events after a postponed release wait too, in order";
    EXPECT_EQ(input().TouchCount(), 0);
    Frame();
    EXPECT_TRUE(input().PointerUp());
    EXPECT_EQ(input().PointerPosition(), glm::vec2(2, 2));
    EXPECT_TRUE(input().GetKeyDown("Space"));
    EXPECT_EQ(input().TouchCount(), 0);
    Frame();
    EXPECT_TRUE(input().GetKeyUp("Space"));
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().GetTouch(0).position, glm::vec2(9, 5));
    // The end position counts as movement of the last frame: 9 - 5 = 4 along x.
    EXPECT_EQ(input().GetTouch(0).deltaPosition, glm::vec2(4, 0));
}

TEST_F(InputTest, KeysByNameInAnyLetterCase) {
    // Case is ignored between the script and the query: a key pressed as "A" is found as "a", and
    // "Left" as "LEFT".
    script().PressKey("A");
    script().PressKey("Left");
    Frame();
    EXPECT_TRUE(input().GetKeyDown("a"));
    EXPECT_TRUE(input().GetKey("A"));
    EXPECT_TRUE(input().GetKeyDown("LEFT"));
    EXPECT_FALSE(input().GetKey("D"));
    EXPECT_FALSE(input().GetKey("`"));
    EXPECT_TRUE(input().AnyKeyDown());
    script().PressKey("a"); // already held: not a second press
    script().ReleaseKey("Left");
    Frame();
    EXPECT_FALSE(input().GetKeyDown("A"));
    EXPECT_TRUE(input().GetKey("A"));
    EXPECT_TRUE(input().GetKeyUp("Left"));
    EXPECT_FALSE(input().GetKey("Left"));
    script().ReleaseKey("A");
    Frame();
    EXPECT_FALSE(input().AnyKey());
    script().PressPointer({0, 0});
    Frame();
    EXPECT_TRUE(input().AnyKey()) << "the pointer button counts as a key";
}

TEST_F(InputTest, ReplacingTheSourceReleasesWhatWasHeld) {
    script().PressPointer({3, 4});
    script().PressKey("W");
    script().BeginTouch(0, {7, 7});
    Frame();
    // The new source has no events for what the old one left pressed, so Input itself must release
    // it in the next frame. The touch is reported as cancelled, not as ended.
    input().SetSource(std::make_unique<ScriptedInputSource>());
    Frame();
    EXPECT_TRUE(input().PointerUp());
    EXPECT_TRUE(input().GetKeyUp("W"));
    ASSERT_EQ(input().TouchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_THROW(input().SetSource(nullptr), MissingArgumentError);
}

// Runs a fixed script on a fresh engine and writes what Input reports each frame.
std::string RunScript() {
    // Each run gets its own engine, so no input state carries over from the run before.
    auto engine = test::MakeEngine();
    Input& input = engine->GetInput();
    ScriptedInputSource& s = input.Script();
    std::ostringstream trace;
    for (int frame = 0; frame < 40; ++frame) {
        // Wraps within 0 to 49: frame 7 gives 49 and frame 8 gives 56 % 50 = 6, so positions also
        // jump back.
        const float x = static_cast<float>(frame * 7 % 50);
        // Touches begin at frames 0, 9, 18 and so on, with fingers 0 and 1 in turn. At those
        // frames frame % 2 equals frame / 9 % 2, the form used below; at 27 both give 1. Frame 7
        // moves finger 0 after its end at frame 6, so the script also covers moves of a lifted
        // finger.
        if (frame % 9 == 0) s.BeginTouch(frame % 2, {x, 10});
        if (frame % 2 == 1) s.MoveTouch(frame / 9 % 2, {x, 20 + frame});
        if (frame % 9 == 6) s.EndTouch(frame / 9 % 2);
        if (frame % 5 == 0) s.PressPointer({x, x});
        if (frame % 5 == 2) s.ReleasePointer();
        if (frame % 4 == 0) s.PressKey(frame % 8 ? "Up" : "S");
        if (frame % 4 == 2) s.ReleaseKey(frame % 8 ? "Up" : "S");
        engine->Frame(1.0f / 60);
        // Five flags print as 0 or 1, followed by a bracket for each touch. Frame 0 starts with
        // "0:11001": the pointer is down and held, and S is held.
        trace << frame << ':' << input.PointerDown() << input.PointerHeld() << input.PointerUp() << input.GetKey("Up")
              << input.GetKey("S");
        for (const Touch& t : input.Touches())
            trace << " [" << t.fingerId << ' ' << static_cast<int>(t.phase) << ' ' << t.position.x << ',' << t.position.y
                  << ' ' << t.deltaPosition.x << ',' << t.deltaPosition.y << ']';
        trace << '\n';
    }
    return trace.str();
}

TEST(ScriptedInput, TheSameScriptGivesTheSameFrames) {
    const std::string first = RunScript();
    EXPECT_EQ(first, RunScript());
    // Only a touch's phase can stand as a lone number between two spaces, since the finger id
    // follows a bracket and coordinates are joined by commas.
    EXPECT_NE(first.find(" 1 "), std::string::npos) << "the script moves the fingers: " << first;
}

} // namespace
} // namespace vesk
