/*
 * Checks the camera's conversions between world, screen and ray, the view values it keeps, the
 * choice of the main camera and the repair of bad lens values. The fixture gives each test an
 * engine with an 800 × 600 screen and a helper that places cameras. Projection results are
 * compared with plain trigonometry and with each other: a point goes to the screen and back, along
 * a ray, and through the view projection matrix, and all of these must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        engine = test::MakeEngine();
        engine->SetScreen({800, 600});
    }

    Camera& MakeCamera(const std::string& name, glm::vec3 position = glm::vec3(0), glm::vec3 euler = glm::vec3(0)) {
        GameObject& go = engine->ActiveScene().CreateObject(name);
        // The pose is set before the camera is added, so the component finds its transform in
        // place.
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return *go.AddComponent<Camera>();
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(CameraTest, ProjectsAlongItsForwardAxis) {
    Camera& cam = MakeCamera("Main Camera");
    // Straight ahead lands in the middle of the screen, z the distance in front.
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // Right is +x on screen, up is +y; behind the camera z is negative.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 400.0f);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 300.0f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
    // The top edge of the screen is half the vertical field of view up.
    const float top = 10.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, top, 10}).y, 600.0f, 1e-2f);
    // The half width is the half height times the aspect ratio, here 4/3, because the field of
    // view is measured vertically.
    EXPECT_NEAR(cam.WorldToScreenPoint({top * 800.0f / 600.0f, 0, 10}).x, 800.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    // The cases go from a camera at rest to one that is turned, then to one that also rolls and
    // draws to a part of the screen: its rect starts at pixel (400, 150) and is 400 × 300 in size.
    const struct {
        glm::vec3 position, euler;
        glm::vec4 viewport;
        float fov;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, 60},
        {{3, 5, -8}, {20, 90, 0}, {0, 0, 1, 1}, 45},
        {{-2, 10, 4}, {35, 200, 10}, {0.5f, 0.25f, 0.5f, 0.5f}, 80},
    };
    const glm::vec3 points[] = {{0, 0, 6}, {2, -1, 15}, {-4, 3, 30}};
    for (const auto& c : cases) {
        Camera& cam = MakeCamera("Cam", c.position, c.euler);
        cam.viewport = c.viewport;
        cam.fieldOfView = c.fov;
        for (const glm::vec3& local : points) {
            // Place the point in front of this camera.
            const glm::vec3 world = cam.GetTransform().TransformPoint(local);
            const glm::vec3 screen = cam.WorldToScreenPoint(world);
            const Ray ray = cam.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray through the pixel passes through the point.
            const float along = glm::dot(world - ray.origin, ray.direction);
            // The tolerance grows with the distance, as rounding errors do: 6 mm for the point at
            // depth 6, 3 cm at depth 30.
            EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f * local.z);
            // And the point comes back from its screen position and depth.
            EXPECT_LT(glm::length(cam.ScreenToWorldPoint(screen) - world), 1e-3f * local.z);
            // The matrices the renderer draws with put it at the same pixel.
            const glm::vec4 clip = cam.ViewProjectionMatrix() * glm::vec4(world, 1.0f);
            const UiRect px = cam.PixelRect();
            // Clip coordinates run from -1 to 1 across the camera's own rect, not the whole
            // screen. In the third case 0 maps to 400 + 0.5 · 400 = 600 across and 150 + 0.5 · 300
            // = 300 up.
            EXPECT_NEAR(px.x + (clip.x / clip.w + 1.0f) * 0.5f * px.width, screen.x, 1e-2f);
            EXPECT_NEAR(px.y + (clip.y / clip.w + 1.0f) * 0.5f * px.height, screen.y, 1e-2f);
            EXPECT_GT(clip.z / clip.w, -1.0f);
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
    }
}

// The kept sight follows every change it is worked out from: a stale one would let objects that
// face the camera miss that they came into view.
TEST_F(CameraTest, SightFollowsTheCameraItsLensAndTheScreen) {
    Camera& cam = MakeCamera("Main Camera", {1, 2, 3});
    GameObject& rig = engine->ActiveScene().CreateObject("Rig");
    cam.GetTransform().SetParent(&rig.GetTransform());
    // Works the values out afresh from the transform and lens and compares them with the kept
    // ones; the label names the change that was missed.
    const auto check = [&](const char* after) {
        const Camera::Sight& sight = cam.CurrentSight();
        const Transform& t = cam.GetTransform();
        EXPECT_NEAR(glm::distance(sight.position, t.Position()), 0.0f, 1e-5f) << after;
        // toCamera must turn the camera's forward direction into +z, whatever rotation comes from
        // the parent.
        EXPECT_NEAR(glm::distance(sight.toCamera * t.Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << after;
        const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        EXPECT_NEAR(sight.tanHalfHeight, tanHalf, 1e-5f) << after;
        EXPECT_NEAR(sight.tanHalfWidth, tanHalf * cam.Aspect(), 1e-5f) << after;
    };
    // This first read fills the kept values, so that the first change below has something to make
    // stale.
    check("the start");
    // The changes add up, and the sight is read after each one, so a missed update shows at the
    // change that caused it. At the end the rect is 300 × 900 and the lens 75 degrees: tan 37.5°
    // is about 0.767, and the half width a third of that, 0.256.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"a move", [&] { cam.GetTransform().SetPosition({-4, 0, 9}); }},
        {"a turn", [&] { cam.GetTransform().SetEulerAngles({10, 70, 0}); }},
        {"a move of the rig it hangs under", [&] { rig.GetTransform().SetPosition({30, -2, 5}); }},
        {"a turn of the rig", [&] { rig.GetTransform().SetEulerAngles({0, -40, 15}); }},
        {"a wider lens", [&] { cam.fieldOfView = 75.0f; }},
        {"a narrower viewport", [&] { cam.viewport = {0, 0, 0.5f, 1}; }},
        {"a new screen size", [&] { engine->SetScreen({600, 900}); }},
    };
    for (const auto& c : changes) {
        c.apply();
        check(c.change);
    }
}

TEST_F(CameraTest, ViewportSetsThePixelRect) {
    Camera& cam = MakeCamera("Cam");
    cam.viewport = {0.5f, 0.0f, 0.5f, 0.5f};
    // The viewport is given in fractions of the screen: 0.5 · 800 = 400 and 0.5 · 600 = 300. Since
    // y runs upwards, this is the lower right quarter.
    EXPECT_EQ(cam.PixelRect(), UiRect(400, 0, 400, 300));
    EXPECT_FLOAT_EQ(cam.Aspect(), 400.0f / 300.0f);
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 600.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
    // A rect reaching past the screen is cut to it.
    cam.viewport = {0.75f, -0.5f, 1.0f, 1.0f};
    // Across, the rect would run from 600 to 1400 and is cut at 800, leaving 200. Upwards it would
    // run from -300 to 300 and is cut at 0, leaving 300.
    EXPECT_EQ(cam.PixelRect(), UiRect(600, 0, 200, 300));
}

TEST_F(CameraTest, MainPrefersTheObjectNamedMainCamera) {
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), nullptr);
    Camera& first = MakeCamera("Overview");
    // With no camera of the preferred name, another one that is switched on is used.
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), &first);
    Camera& main = MakeCamera("Main Camera");
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), &first);
    // The component is switched on again so that the next check depends on the inactive object
    // alone.
    main.SetEnabled(true);
    main.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), &first);
    DestroyImmediate(first.GetGameObject());
    // The remaining camera has the preferred name but its object is inactive, so the answer is
    // null and not a camera that is off.
    EXPECT_EQ(Camera::Main(engine->ActiveScene()), nullptr);
}

TEST_F(CameraTest, OutOfRangeLensValuesAreReportedAndFixed) {
    test::LogCapture log;
    GameObject& go = engine->ActiveScene().CreateObject("Cam");
    // Keeping the object inactive lets the bad values be in place before the camera is first
    // switched on, which is when they are checked.
    go.SetActive(false);
    Camera& cam = *go.AddComponent<Camera>();
    cam.fieldOfView = 0.0f;
    cam.nearClip = -1.0f;
    cam.farClip = NAN;
    go.SetActive(true);
    EXPECT_GT(cam.fieldOfView, 0.0f);
    EXPECT_GT(cam.nearClip, 0.0f);
    // This also shows that the NaN was replaced, since a comparison with NaN is false.
    EXPECT_GT(cam.farClip, cam.nearClip);
    // Each bad value gets its own message, with the field of view first.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(log.Errors()[0], "Camera on 'Cam': fieldOfView (degrees, 0..180) 0.000000 is out of range; using 0.010000");
}

} // namespace
} // namespace vesk
