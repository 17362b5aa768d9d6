#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchor.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

class WorldAnchorTest : public test::UiFixture {};

// A label hangs under a turning, moving rider through its own canvas: the canvas stays upright
// over the whole screen and the label sits over the rider's screen point, hidden behind the camera.
TEST_F(WorldAnchorTest, KeepsTheElementOverTheWorldPointAndHidesItBehindTheCamera) {
    GameObject& eye = GetScene().CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    const Camera& camera = *eye.AddComponent<Camera>();
    GameObject& rider = GetScene().CreateObject("Rider");
    rider.GetTransform().SetPosition({2, 1, 0});
    rider.GetTransform().SetEulerAngles({0, 0, 30});
    GameObject& canvasObject = GetScene().CreateObject("LabelCanvas", &rider.GetTransform());
    Canvas& canvas = *canvasObject.AddComponent<Canvas>();
    RectTransform& label = MakeBox("Label", canvas, {0, 0}, {100, 40});
    Text& text = *label.GetGameObject().AddComponent<Text>();
    WorldAnchor& anchor = *label.GetGameObject().AddComponent<WorldAnchor>();
    anchor._target = &rider.GetTransform();
    anchor._worldOffset = {0, 2, 0};

    for (const glm::vec3 at : {glm::vec3(2, 1, 0), glm::vec3(-3, 0.5f, 4)}) {
        rider.GetTransform().SetPosition(at);
        engine->RunFrames(1);
        canvas.UpdateLayout();
        EXPECT_NEAR(std::abs(canvasObject.GetTransform().Rotation().w), 1.0f, 1e-5f) << "upright";
        const glm::vec3 expected = camera.WorldToScreenPoint(at + glm::vec3(0, 2, 0));
        const UiRect r = label.ScreenRect();
        EXPECT_NEAR(r.x + r.width / 2, expected.x, 0.5f) << at.x;
        EXPECT_NEAR(r.y + r.height / 2, expected.y, 0.5f) << at.x;
        EXPECT_TRUE(text.Enabled());
    }
    rider.GetTransform().SetPosition({0, 0, -20});
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "behind the camera";
    rider.GetTransform().SetPosition({0, 0, 5});
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled());
    // Depth 15 in front of the camera at z -10: within a limit of 20, beyond one of 12.
    anchor._maxDistance = 20.0f;
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled()) << "within the distance limit";
    anchor._maxDistance = 12.0f;
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "beyond the distance limit";
    anchor._maxDistance = 0.0f;
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled()) << "0 sets no limit";
    anchor._target = nullptr;
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "no target";
}

} // namespace
} // namespace vesk
