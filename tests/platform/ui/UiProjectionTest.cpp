/*
 * Checks the conversions between world points, screen points and a rectangle's local space, with
 * and without a camera. Without one, x and y pass through unchanged and z is dropped; with one, z
 * carries the depth in front of it.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/UiProjection.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

class UiProjectionTest : public test::UiFixture {};

TEST_F(UiProjectionTest, WorldPointsReachTheScreenThroughTheCameraOrAsInterfacePoints) {
    // Without a camera the point already is an interface point.
    EXPECT_EQ(UiProjection::WorldToScreenPoint(nullptr, {300, 400, 7}), glm::vec3(300, 400, 0));
    const Ray straight = UiProjection::ScreenPointToRay(nullptr, {300, 400});
    EXPECT_EQ(straight.origin, glm::vec3(300, 400, 0));
    EXPECT_EQ(straight.direction, glm::vec3(0, 0, 1));

    GameObject& eye = GetScene().CreateObject("Main Camera");
    // Ten units back and looking along +z, so the world origin lands mid-screen, at (540, 960),
    // with depth 10.
    eye.GetTransform().SetPosition({0, 0, -10});
    const Camera& camera = *eye.AddComponent<Camera>();
    const glm::vec3 centre = UiProjection::WorldToScreenPoint(&camera, {0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    const Ray ray = UiProjection::ScreenPointToRay(&camera, {540, 960});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);

    // A point of a rect's own space and back.
    Canvas& canvas = MakeCanvas();
    // Anchored and pivoted at the bottom left, it covers 100 to 150 on both axes. Local points
    // count from that corner, and the far edge at 150 still belongs to it.
    const RectTransform& box = MakeRect("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    EXPECT_EQ(UiProjection::ScreenPointToLocalPoint(box, {110, 120}), glm::vec2(10, 20));
    EXPECT_TRUE(UiProjection::RectangleContainsScreenPoint(box, {150, 150}));
    EXPECT_FALSE(UiProjection::RectangleContainsScreenPoint(box, {151, 150}));
}

} // namespace
} // namespace vesk
