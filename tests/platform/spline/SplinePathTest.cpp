/*
 * Checks path projection, length, evaluation and conversion between world and local points. The
 * fixture puts each path on an object in a fresh engine's active scene and fills its points in
 * local space, while most answers are compared in world space. Edits and moves of the object
 * alternate with queries on the same path, so samples cached by one query must not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/base/Error.h"
#include "platform/data/SceneFile.h"
#include "platform/scene/Scene.h"
#include "platform/spline/SplinePath.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Failures are non-fatal and point into this helper, so the loops below add a SCOPED_TRACE to tell
// their cases apart.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class SplinePathTest : public ::testing::Test {
protected:
    void SetUp() override { engine = test::MakeEngine(); }
    // The returned reference belongs to the engine's scene and must not be used once the engine is
    // gone.
    SplinePath& Path(const std::vector<glm::vec3>& localPoints, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& o = engine->ActiveScene().CreateObject("Path");
        o.GetTransform().SetPosition(position);
        auto* path = o.AddComponent<SplinePath>();
        path->points = localPoints;
        return *path;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(SplinePathTest, ProjectsOntoAStraightPath) {
    SplinePath& path = Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 2, 0});
    EXPECT_NEAR(path.Length(), 20.0f, 1e-3f);
    // distance is the length along the path up to nearest, not the gap to query: {4, 7, 3} lies
    // more than 5 units away, yet 4 is expected.
    struct Case {
        glm::vec3 query;
        glm::vec3 nearest;
        float distance;
    };
    const Case cases[] = {
        {{4, 7, 3}, {4, 2, 0}, 4},       // beside the first segment
        {{15, -1, 0}, {15, 2, 0}, 15},   // beside the second
        {{-5, 2, 0}, {0, 2, 0}, 0},      // before the start: clamps to the first point
        {{30, 2, 1}, {20, 2, 0}, 20},    // past the end: clamps to the last point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const auto hit = path.Project(c.query);
        ASSERT_TRUE(hit.has_value());
        ExpectNear(hit->point, c.nearest, 1e-3f);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        ExpectNear(hit->tangent, {1, 0, 0}, 1e-4f);
    }
    // parameter counts in points: x = 15 is halfway from point 1 at x = 10 to point 2 at x = 20,
    // hence 1.5.
    EXPECT_NEAR(path.Project({15, 0, 0})->parameter, 1.5f, 1e-3f);
}

TEST_F(SplinePathTest, ProjectsOntoACurvedPathThroughItsPoints) {
    // Points every 15 degrees on a quarter circle of radius 10 about the origin, in the xz plane.
    constexpr float kRadius = 10.0f;
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 6; ++i) {
        const float a = glm::radians(15.0f * static_cast<float>(i));
        arc.push_back({kRadius * std::cos(a), 0, kRadius * std::sin(a)});
    }
    SplinePath& path = Path(arc);
    EXPECT_NEAR(path.Length(), kRadius * glm::half_pi<float>(), 0.05f);
    ExpectNear(*path.Evaluate(2.0f), arc[2], 1e-4f); // the curve passes through its points

    // 20 and 70 degrees fall between control points, 45 on one. The query sits outside the circle
    // and above its plane, and neither offset changes the angle of the nearest point.
    for (const float degrees : {20.0f, 45.0f, 70.0f}) {
        SCOPED_TRACE(degrees);
        const float a = glm::radians(degrees);
        const glm::vec3 radial{std::cos(a), 0, std::sin(a)};
        const auto hit = path.Project(radial * 14.0f + glm::vec3(0, 3, 0));
        ASSERT_TRUE(hit.has_value());
        ExpectNear(hit->point, radial * kRadius, 0.03f);
        EXPECT_NEAR(hit->distance, kRadius * a, 0.05f);
        ExpectNear(hit->tangent, {-std::sin(a), 0, std::cos(a)}, 0.01f);
    }
}

TEST_F(SplinePathTest, ReadsAndWritesPointsInWorldAndLocalSpace) {
    SplinePath& path = Path({{0, 0, 0}, {10, 0, 0}}, {5, 1, 0});
    path.GetTransform().SetEulerAngles({0, 90, 0}); // local +x points along world -z
    ExpectNear(path.GetPoint(1), {5, 1, -10}, 1e-4f);
    ExpectNear(path.GetPoint(1, SplineSpace::Local), {10, 0, 0}, 1e-4f);

    // Setting every world z to 0 keeps x and y, as a level-building fix of the points does.
    std::vector<glm::vec3> world = path.GetPoints();
    for (glm::vec3& p : world) p.z = 0;
    path.SetPoints(world);
    ExpectNear(path.GetPoint(1), {5, 1, 0}, 1e-4f);
    ExpectNear(path.GetPoint(1, SplineSpace::Local), {0, 0, 0}, 1e-4f);

    path.SetPoint(0, {5, 1, 4});
    // The point lies {0, 0, 4} from the object, which is 4 units against local +x. Point 1 is at
    // the local origin, so the length becomes 4.
    ExpectNear(path.points[0], {-4, 0, 0}, 1e-4f);
    EXPECT_NEAR(path.Length(), 4.0f, 1e-3f); // the cached samples follow the edit

    path.GetTransform().SetPosition({0, 0, 0});
    // The path now runs from {0, 0, 4} to {0, 0, 0} in world space; stale samples would still
    // answer {5, 1, 0}.
    ExpectNear(path.Project({0, 5, 0})->point, {0, 0, 0}, 1e-3f); // and the object's move
    EXPECT_THROW(path.GetPoint(2), Error);
    EXPECT_THROW(path.SetPoint(-1, {}), Error);
}

TEST_F(SplinePathTest, EmptyAndSinglePointPaths) {
    SplinePath& path = Path({});
    EXPECT_FALSE(path.Project({1, 2, 3}).has_value());
    EXPECT_FALSE(path.Evaluate(0).has_value());
    EXPECT_EQ(path.Length(), 0.0f);
    // Assigned straight to the field after queries on the empty path, so the change must be
    // noticed without a setter call. A single point has no direction, hence the zero tangent.
    path.points = {{1, 1, 1}};
    const auto hit = path.Project({5, 5, 5});
    ASSERT_TRUE(hit.has_value());
    ExpectNear(hit->point, {1, 1, 1}, 1e-6f);
    ExpectNear(hit->tangent, {0, 0, 0}, 1e-6f);
}

TEST_F(SplinePathTest, LoadsPointsFromASceneFile) {
    const auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Track", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "SplinePath", "points": [[0, 0, 0], [3, 0, 0], [3, 4, 0]]}]}]})");
    SceneFile::ReadScene(doc, engine->ActiveScene(), "test scene", nullptr);
    auto* path = engine->ActiveScene().FindObjectOfType<SplinePath>();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->PointCount(), 3);
    // Points in the file are local: y = 4 plus the object's 1 gives 5.
    ExpectNear(path->GetPoint(2), {3, 5, 0}, 1e-6f);
}

} // namespace
} // namespace vesk
