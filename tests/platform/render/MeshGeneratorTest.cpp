/*
 * Builds meshes with MeshGenerator and checks their geometry through the public Mesh data rather
 * than against stored vertex lists. Two helpers take the index list three entries at a time and
 * judge each triangle by the cross product of its edges: one compares it with the corner normals,
 * the other with the direction from the origin. The tests add expected counts, bounds and normals
 * worked out by hand from the parameters. The last test feeds in bad parameters and compares the
 * full text of the Error that comes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Error.h"
#include "platform/render/MeshGenerator.h"

namespace vesk {
namespace {

// Every normal has unit length and every triangle faces the same way as its corners' normals.
void ExpectConsistentNormals(const Mesh& mesh) {
    // A failed ASSERT returns from this helper but not from the test that called it, so the caller
    // carries on with its next check.
    for (const MeshVertex& v : mesh.Vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    const auto& vs = mesh.Vertices();
    const auto& is = mesh.Indices();
    // The loop below reads t + 1 and t + 2, so a list whose length is not a multiple of three has
    // to stop here.
    ASSERT_EQ(is.size() % 3, 0u);
    for (size_t t = 0; t < is.size(); t += 3) {
        ASSERT_LT(is[t + 2], vs.size());
        const glm::vec3 a = vs[is[t]].position, b = vs[is[t + 1]].position, c = vs[is[t + 2]].position;
        // The cross product of two edges is perpendicular to the triangle, its sign follows the
        // winding and its length is twice the area. A length of 0 therefore means collinear or
        // repeated corners.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // The sum is left unnormalised because just the sign of the dot product matters.
        const glm::vec3 corners = vs[is[t]].normal + vs[is[t + 1]].normal + vs[is[t + 2]].normal;
        EXPECT_GT(glm::dot(face, corners), 0.0f) << "triangle " << t / 3 << " winds against its normals";
    }
}

// For a convex shape around the origin, every triangle faces away from the centre.
void ExpectOutwardFaces(const Mesh& mesh) {
    const auto& vs = mesh.Vertices();
    const auto& is = mesh.Indices();
    for (size_t t = 0; t < is.size(); t += 3) {
        const glm::vec3 a = vs[is[t]].position, b = vs[is[t + 1]].position, c = vs[is[t + 2]].position;
        // With the origin inside a convex shape, the triangle's centroid itself serves as the
        // outward direction, so a positive dot product means the winding faces out.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3 << " faces inwards";
    }
}

TEST(MeshGenerator, PrimitivesHaveTheirCountsBoundsAndOutwardFaces) {
    const struct {
        const char* name;
        std::function<Mesh()> make;
        // The counts are spelled out as rows times columns. The sphere with 12 segments and 6
        // rings has 13 columns, since the seam is doubled, and 7 rows: 91 vertices. Its triangles
        // are two per cell less one per segment at either pole: 12 * 10 = 120.
        int vertices, triangles;
        // Full extents, not half: radius 1.5 gives 3 on each axis. The round shapes use 12 or 8
        // segments, both divisible by four, so that vertices can lie on the x and z axes and the
        // bounds reach the whole diameter.
        glm::vec3 size;
    } cases[] = {
        {"box", [] { return MeshGenerator::Box({2, 4, 6}); }, 24, 12, {2, 4, 6}},
        {"sphere", [] { return MeshGenerator::Sphere(1.5f, 12, 6); }, 13 * 7, 12 * (2 * 6 - 2), {3, 3, 3}},
        {"cylinder", [] { return MeshGenerator::Cylinder(0.5f, 3.0f, 12); }, 13 * 2 + 2 * 13, 12 * 2 + 2 * 12, {1, 3, 1}},
        {"capsule", [] { return MeshGenerator::Capsule(0.5f, 3.0f, 8, 3); }, 9 * 8, 8 * (2 * 7 - 2), {1, 3, 1}},
    };
    for (const auto& c : cases) {
        // Adds the shape's name to failures, including those raised inside the two helpers.
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.make();
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        const glm::vec3 size = mesh.GetBounds().Size();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 1e-4f) << "axis " << axis;
        // A centred mesh is also what ExpectOutwardFaces needs, as it measures outwards from the
        // origin.
        EXPECT_NEAR(glm::length(mesh.GetBounds().Center()), 0.0f, 1e-4f);
        ExpectConsistentNormals(mesh);
        ExpectOutwardFaces(mesh);
    }
}

TEST(MeshGenerator, RoundShapesHaveRadialNormals) {
    const Mesh sphere = MeshGenerator::Sphere(2.0f, 16, 8);
    for (const MeshVertex& v : sphere.Vertices()) {
        EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-4f);
    }
    // On the capsule's straight part the normals are horizontal; on the caps they point away
    // from the centre of their hemisphere.
    const Mesh capsule = MeshGenerator::Capsule(0.5f, 2.0f, 8, 4);
    for (const MeshVertex& v : capsule.Vertices()) {
        // Height 2 includes both caps of radius 0.5, so the hemisphere centres sit at y = 2 / 2 -
        // 0.5 = 0.5 and at -0.5. Vertices at the ends of the straight part lie level with a
        // centre, so they pass the same distance and direction checks as the caps.
        const glm::vec3 centre(0, v.position.y > 0 ? 0.5f : -0.5f, 0);
        EXPECT_NEAR(glm::length(v.position - centre), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position - centre)), 1.0f, 1e-3f);
    }
}

TEST(MeshGenerator, PlaneFacesUp) {
    const Mesh plane = MeshGenerator::Plane({10, 4});
    EXPECT_EQ(plane.VertexCount(), 4);
    EXPECT_EQ(plane.TriangleCount(), 2);
    EXPECT_EQ(plane.GetBounds().Size(), glm::vec3(10, 0, 4));
    ExpectConsistentNormals(plane);
    for (const MeshVertex& v : plane.Vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

TEST(MeshGenerator, TrackRibbonFollowsItsProfile) {
    // Flat, then down a 1-in-2 slope, then flat again.
    const std::vector<float> heights = {0, 0, -1, -2, -2};
    const Mesh ribbon = MeshGenerator::TrackRibbon(heights, 2.0f, 6.0f);
    // Two vertices per height and two triangles per gap between heights: 10 and 8 for these five
    // heights.
    EXPECT_EQ(ribbon.VertexCount(), 2 * 5);
    EXPECT_EQ(ribbon.TriangleCount(), 2 * 4);
    // Five heights 2 apart run from x = 0 to 8, and the width of 6 is split evenly about z = 0.
    EXPECT_EQ(ribbon.GetBounds().min, glm::vec3(0, -2, -3));
    EXPECT_EQ(ribbon.GetBounds().max, glm::vec3(8, 0, 3));
    ExpectConsistentNormals(ribbon);
    // The slope runs along (2, -1), and (1, 2) is perpendicular to it and points up.
    const glm::vec3 slopeNormal = glm::normalize(glm::vec3(1, 2, 0));
    for (const MeshVertex& v : ribbon.Vertices()) {
        // Recovers the profile index from x, for example 4 / 2 = 2. Rounding keeps a tiny float
        // error from picking the neighbour.
        const size_t i = static_cast<size_t>(std::lround(v.position.x / 2.0f));
        EXPECT_FLOAT_EQ(v.position.y, heights[i]);
        EXPECT_GT(v.normal.y, 0.0f);
        // Index 2 has the slope on both sides, so its normal is known exactly. Indices 1 and 3 lie
        // at the bends between flat and slope, where the test asks just for an upward normal.
        if (i == 2) {
            EXPECT_NEAR(glm::dot(v.normal, slopeNormal), 1.0f, 1e-5f);
        }
    }
    // u counts metres along the surface: two flat steps, then the slope's diagonals.
    EXPECT_NEAR(ribbon.Vertices().back().uv.x, 2.0f + 2.0f * std::sqrt(5.0f) + 2.0f, 1e-4f);

    const Mesh solid = MeshGenerator::TrackRibbon(heights, 2.0f, 6.0f, 0.5f);
    // Eight vertices per height and eight triangles per gap fit four strips of two vertices. The
    // thickness of 0.5 goes downwards, so the lowest point is -2 - 0.5 = -2.5.
    EXPECT_EQ(solid.VertexCount(), 8 * 5);
    EXPECT_EQ(solid.TriangleCount(), 8 * 4);
    EXPECT_FLOAT_EQ(solid.GetBounds().min.y, -2.5f);
    ExpectConsistentNormals(solid);
}

TEST(MeshGenerator, BadParametersNameThemselves) {
    const std::vector<float> one = {0};
    const std::vector<float> broken = {0, NAN};
    const struct {
        // The last two entries capture the vectors above by reference, so those must outlive the
        // table.
        std::function<void()> make;
        const char* error;
    } cases[] = {
        {[] { MeshGenerator::Box({1, 0, 1}); }, "MeshGenerator::Box: size.y must be finite and above 0 (got 0.000000)"},
        {[] { MeshGenerator::Sphere(-1.0f); }, "MeshGenerator::Sphere: radius must be finite and above 0 (got -1.000000)"},
        {[] { MeshGenerator::Sphere(1.0f, 2); }, "MeshGenerator::Sphere: segments must be 3 or more (got 2)"},
        {[] { MeshGenerator::Sphere(1.0f, 20000); }, "MeshGenerator::Sphere: segments must be 256 or fewer (got 20000)"},
        {[] { MeshGenerator::Sphere(1.0f, 24, 10000); }, "MeshGenerator::Sphere: rings must be 256 or fewer (got 10000)"},
        {[] { MeshGenerator::Capsule(1.0f, 4.0f, 24, 300); }, "MeshGenerator::Capsule: rings must be 256 or fewer (got 300)"},
        {[] { MeshGenerator::Cylinder(1.0f, INFINITY); }, "MeshGenerator::Cylinder: height must be finite and above 0 (got inf)"},
        {[] { MeshGenerator::Capsule(1.0f, 1.0f); },
         "MeshGenerator::Capsule: height must be at least twice the radius (got height 1.000000, radius 1.000000)"},
        {[&] { MeshGenerator::TrackRibbon(one, 1.0f, 1.0f); }, "MeshGenerator::TrackRibbon: the number of heights must be 2 or more (got 1)"},
        {[&] { MeshGenerator::TrackRibbon(broken, 1.0f, 1.0f); }, "MeshGenerator::TrackRibbon: height 1 is not a finite number"},
    };
    for (const auto& c : cases) {
        try {
            c.make();
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the whole test.
            ADD_FAILURE() << "no error; expected: " << c.error;
        } catch (const Error& e) {
            // The whole message is compared, including how the number is printed, so rewording an
            // error in MeshGenerator means changing the table too.
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

} // namespace
} // namespace vesk
