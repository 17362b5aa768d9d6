/*
 * Moves one scripted finger over a scene and checks the swipes that a detector component publishes
 * on a shared event. The detector measures from a reference point, first set where the touch
 * begins; once the finger is more than the minimum of 10 away, it reports a swipe and moves the
 * reference there. In release-only mode the check waits for the lift. Begin, Stroke and Lift run
 * the frames that let the detector see the input, and the reported swipes collect in heard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskSwipes.h"

namespace vesk {
namespace {

// A scene with one VeskSwipes and a listener on the shared event; Stroke moves finger 0 through
// the given points, one per frame.
class VeskSwipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
        swipes = engine->ActiveScene().CreateObject("Swipes").AddComponent<VeskSwipes>();
        listener = VeskSwipes::SwipeHappened.Subscribe([this](SwipeData d) { heard.push_back(d); });
    }
    void TearDown() override {
        // The event is static and the handler holds this fixture, so a listener left behind would
        // write into a destroyed object.
        VeskSwipes::SwipeHappened.Unsubscribe(listener);
        engine.reset();
    }
    void Frame() { engine->Frame(1.0f / 60); }
    void Begin(glm::vec2 at) {
        engine->GetInput().Script().BeginTouch(0, at);
        Frame();
    }
    void Stroke(const std::vector<glm::vec2>& points) {
        for (glm::vec2 p : points) {
            engine->GetInput().Script().MoveTouch(0, p);
            Frame();
        }
    }
    void Lift() {
        // Ends the touch where it last was, so a lift adds no movement.
        engine->GetInput().Script().EndTouch(0);
        Frame();
    }

    std::unique_ptr<Engine> engine;
    VeskSwipes* swipes = nullptr;
    int listener = 0;
    std::vector<SwipeData> heard;
};

TEST_F(VeskSwipesTest, MovingMoreThanTheMinimumUpIsOneUpSwipe) {
    Begin({100, 100});
    Stroke({{100, 111}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].direction, SwipeDirection::Up);
    EXPECT_EQ(heard[0].startPosition, glm::vec2(100, 111)) << "start is the latest position";
    EXPECT_EQ(heard[0].endPosition, glm::vec2(100, 100)) << "end is the stroke's reference point";
    Lift();
    EXPECT_EQ(heard.size(), 1u) << "the lift is measured from the last swipe";

    heard.clear();
    Begin({100, 100});
    Stroke({{100, 110}});
    Lift();
    EXPECT_TRUE(heard.empty()) << "exactly the minimum is not enough";
}

TEST_F(VeskSwipesTest, LongStrokeYieldsOneSwipeForEachFurtherMinimum) {
    Begin({0, 50});
    std::vector<glm::vec2> points;
    // One unit per frame: the distance first exceeds 10 at x = 11, which becomes the new
    // reference, then again at 22. The last 3 units up to 25 are too short.
    for (int x = 1; x <= 25; ++x) points.push_back({static_cast<float>(x), 50});
    Stroke(points);
    Lift();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].direction, SwipeDirection::Right);
    EXPECT_EQ(heard[0].startPosition.x, 11);
    EXPECT_EQ(heard[1].direction, SwipeDirection::Right);
    EXPECT_EQ(heard[1].endPosition.x, 11);
    EXPECT_EQ(heard[1].startPosition.x, 22);
}

TEST_F(VeskSwipesTest, DirectionFollowsTheLongerAxisAndTiesAreHorizontal) {
    struct Case {
        glm::vec2 move;
        SwipeDirection direction;
    };
    // Equal lengths on both axes count as horizontal, and the sign of x picks the side; 13 against
    // 12 is enough for vertical.
    for (const Case& c : {Case{{20, -20}, SwipeDirection::Right}, Case{{-20, -20}, SwipeDirection::Left},
                          Case{{-5, -30}, SwipeDirection::Down}, Case{{12, 13}, SwipeDirection::Up}}) {
        heard.clear();
        Begin({200, 200});
        Stroke({glm::vec2(200, 200) + c.move});
        Lift();
        ASSERT_EQ(heard.size(), 1u) << c.move.x << ", " << c.move.y;
        EXPECT_EQ(heard[0].direction, c.direction) << c.move.x << ", " << c.move.y;
    }
}

TEST_F(VeskSwipesTest, ReleaseOnlyModeJudgesTheLiftAlone) {
    swipes->detectSwipeOnlyAfterRelease = true;
    Begin({10, 10});
    // Each move is 20 long and would be a swipe of its own in the default mode.
    Stroke({{10, 30}, {10, 50}, {10, 70}});
    EXPECT_TRUE(heard.empty());
    Lift();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].direction, SwipeDirection::Up);
    EXPECT_EQ(heard[0].startPosition, glm::vec2(10, 70));
    EXPECT_EQ(heard[0].endPosition, glm::vec2(10, 10));

    heard.clear();
    Begin({10, 10});
    Stroke({{60, 10}});
    engine->GetInput().Script().CancelTouch(0);
    Frame();
    EXPECT_TRUE(heard.empty()) << "a canceled touch is not judged";
}

} // namespace
} // namespace vesk
