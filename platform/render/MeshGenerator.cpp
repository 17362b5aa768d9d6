/*
 * Turns a shape's measurements into the vertex and index lists of a Mesh. Each builder checks its
 * parameters first and throws before building any geometry. Sphere, cone and capsule only describe
 * their outline as latitude lines, which Revolve sweeps around the y axis; box, plane, cylinder
 * and track ribbon write their corners directly. Where surfaces meet at a hard edge the corners
 * are duplicated, since a vertex holds a single normal. The order of a triangle's indices decides
 * which side is its outside.
 */
#include "platform/render/MeshGenerator.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/base/Error.h"

namespace vesk {
namespace {

void RequirePositive(const char* shape, const char* name, float value) {
    // NaN compares false with everything and infinity is above 0, so the range test alone would
    // let both through.
    if (!std::isfinite(value) || value <= 0.0f)
        throw Error(std::string("MeshGenerator::") + shape + ": " + name + " must be finite and above 0 (got " +
                    std::to_string(value) + ")");
}

void RequireAtLeast(const char* shape, const char* name, int value, int least) {
    if (value < least)
        throw Error(std::string("MeshGenerator::") + shape + ": " + name + " must be " + std::to_string(least) +
                    " or more (got " + std::to_string(value) + ")");
}

// A count of segments or rings, least..kMaxSegments.
void RequireCount(const char* shape, const char* name, int value, int least) {
    RequireAtLeast(shape, name, value, least);
    if (value > MeshGenerator::kMaxSegments)
        throw Error(std::string("MeshGenerator::") + shape + ": " + name + " must be " +
                    std::to_string(MeshGenerator::kMaxSegments) + " or fewer (got " + std::to_string(value) + ")");
}

// The two triangles of the quad a-b-c-d, whose corners run so that the quad faces its outside.
void AddQuad(std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

// Latitude lines of a sphere-like surface: each line has a y, a ring radius and the normal's
// vertical component. Quads between successive lines face outwards; triangles shrunk to a point at a
// pole are left out.
struct Latitude {
    // normalRadius is the normal's part pointing away from the axis. The normal is kept apart from
    // the position so that two lines at the same place can shade differently, as at a cone's rim.
    float y, radius, normalY, normalRadius, v;
};

// Sweeps the lines into a grid of lines.size() times segments + 1 vertices. The lines must run
// from top to bottom, because the winding used here faces outwards only in that order.
Mesh Revolve(const std::vector<Latitude>& lines, int segments) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // The first column is repeated at the end so that u can reach 1 there; sharing it would
    // squeeze the whole texture backwards into the last segment.
    const int perLine = segments + 1;
    vertices.reserve(lines.size() * perLine);
    for (const Latitude& line : lines)
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            vertices.push_back({{line.radius * c, line.y, line.radius * sn},
                                glm::normalize(glm::vec3(line.normalRadius * c, line.normalY, line.normalRadius * sn)),
                                {static_cast<float>(s) / static_cast<float>(segments), line.v}});
        }
    for (size_t r = 0; r + 1 < lines.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // a and d lie on the upper line, b and c below them. With 24 segments, r = 1 and s = 0
            // give a = 25, d = 26, b = 50 and c = 51.
            const auto a = static_cast<uint32_t>(r * perLine + s), d = a + 1;
            const auto b = static_cast<uint32_t>((r + 1) * perLine + s), c = b + 1;
            // This triangle has its edge b-c on the lower line, the next one its edge a-d on the
            // upper line, so each collapses when that line's radius is 0.
            if (lines[r + 1].radius > 0.0f) indices.insert(indices.end(), {a, c, b});
            if (lines[r].radius > 0.0f) indices.insert(indices.end(), {a, d, c});
        }
    return Mesh(std::move(vertices), std::move(indices));
}

} // namespace

Mesh MeshGenerator::Box(const glm::vec3& size) {
    RequirePositive("Box", "size.x", size.x);
    RequirePositive("Box", "size.y", size.y);
    RequirePositive("Box", "size.z", size.z);
    const glm::vec3 half = size * 0.5f;
    // Per face: the outward normal and two edge directions with cross(u, v) == normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(24);
    indices.reserve(36);
    for (const Face& f : kFaces) {
        // Each direction has one non-zero axis, so multiplying by half picks that axis's extent:
        // size (2, 4, 6) gives the +x face c = (1, 0, 0), u = (0, 0, -3) and v = (0, 2, 0).
        const glm::vec3 c = f.n * half, u = f.u * half, v = f.v * half;
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({c - u - v, f.n, {0, 0}});
        vertices.push_back({c + u - v, f.n, {1, 0}});
        vertices.push_back({c + u + v, f.n, {1, 1}});
        vertices.push_back({c - u + v, f.n, {0, 1}});
        AddQuad(indices, base, base + 1, base + 2, base + 3);
    }
    return Mesh(std::move(vertices), std::move(indices));
}

Mesh MeshGenerator::Plane(const glm::vec2& size) {
    RequirePositive("Plane", "size.x", size.x);
    RequirePositive("Plane", "size.y", size.y);
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const glm::vec3 up(0, 1, 0);
    std::vector<MeshVertex> vertices = {
        {{-hx, 0, -hz}, up, {0, 0}}, {{hx, 0, -hz}, up, {1, 0}}, {{hx, 0, hz}, up, {1, 1}}, {{-hx, 0, hz}, up, {0, 1}}};
    // Taking the corners as 0-1-2 would face down, since they turn from +x towards +z; this order
    // makes both triangles face +y.
    return Mesh(std::move(vertices), {0, 3, 2, 0, 2, 1});
}

Mesh MeshGenerator::Sphere(float radius, int segments, int rings) {
    RequirePositive("Sphere", "radius", radius);
    RequireCount("Sphere", "segments", segments, 3);
    RequireCount("Sphere", "rings", rings, 2);
    std::vector<Latitude> lines;
    lines.reserve(rings + 1);
    for (int r = 0; r <= rings; ++r) {
        const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The sine of pi is not exactly 0 in float, so the poles are set to 0 to lie on the axis
        // and meet Revolve's test for a collapsed line.
        const float sn = r == 0 || r == rings ? 0.0f : std::sin(theta), c = std::cos(theta);
        lines.push_back({radius * c, radius * sn, c, sn, 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
    return Revolve(lines, segments);
}

Mesh MeshGenerator::Cone(float radius, float height, int segments) {
    RequirePositive("Cone", "radius", radius);
    RequirePositive("Cone", "height", height);
    RequireCount("Cone", "segments", segments, 3);
    const float h = height * 0.5f, slant = std::sqrt(radius * radius + height * height);
    // The side normal is perpendicular to the slope from apex to rim: radius 3 and height 4 give a
    // slant of 5, ny = 0.6 and nr = 0.8, and (0.8, 0.6) dotted with the slope (3, -4) is 0.
    const float ny = radius / slant, nr = height / slant;
    // Apex to rim for the side, then the rim again facing down and the centre of the base; the
    // strip between the two rims has no area.
    return Revolve({{h, 0.0f, ny, nr, 1.0f}, {-h, radius, ny, nr, 0.0f}, {-h, radius, -1.0f, 0.0f, 0.0f}, {-h, 0.0f, -1.0f, 0.0f, 0.0f}},
                   segments);
}

Mesh MeshGenerator::Cylinder(float radius, float height, int segments) {
    RequirePositive("Cylinder", "radius", radius);
    RequirePositive("Cylinder", "height", height);
    RequireCount("Cylinder", "segments", segments, 3);
    const float h = height * 0.5f;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve((segments + 1) * 4);
    for (int s = 0; s <= segments; ++s) {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        vertices.push_back({n * radius + glm::vec3(0, h, 0), n, {u, 1}});
        vertices.push_back({n * radius - glm::vec3(0, h, 0), n, {u, 0}});
    }
    for (int s = 0; s < segments; ++s) {
        // Even indices are on the top edge and odd ones on the bottom, so a and b form one pair, d
        // and c the next.
        const auto a = static_cast<uint32_t>(s * 2), b = a + 1, c = a + 3, d = a + 2;
        indices.insert(indices.end(), {a, c, b, a, d, c});
    }
    for (const float side : {1.0f, -1.0f}) {
        const auto center = static_cast<uint32_t>(vertices.size());
        const glm::vec3 n(0, side, 0);
        vertices.push_back({{0, side * h, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s < segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            vertices.push_back({{radius * c, side * h, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
        }
        for (int s = 0; s < segments; ++s) {
            // The modulo closes the fan: with 24 segments the last triangle joins rim vertex 23 to
            // rim vertex 0.
            const uint32_t p = center + 1 + s, q = center + 1 + (s + 1) % segments;
            // Growing angles run clockwise seen from above, so the top cap takes the rim backwards
            // to face up.
            if (side > 0) indices.insert(indices.end(), {center, q, p});
            else indices.insert(indices.end(), {center, p, q});
        }
    }
    return Mesh(std::move(vertices), std::move(indices));
}

Mesh MeshGenerator::Capsule(float radius, float height, int segments, int rings) {
    RequirePositive("Capsule", "radius", radius);
    RequirePositive("Capsule", "height", height);
    RequireCount("Capsule", "segments", segments, 3);
    RequireCount("Capsule", "rings", rings, 1);
    if (height < 2.0f * radius)
        throw Error("MeshGenerator::Capsule: height must be at least twice the radius (got height " + std::to_string(height) +
                    ", radius " + std::to_string(radius) + ")");
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. At a height of twice
    // the radius it is 0 and the shape is a sphere.
    const float halfStraight = height * 0.5f - radius;
    std::vector<Latitude> lines;
    lines.reserve(2 * rings + 2);
    // Both halves store an equator, one at +halfStraight and one at -halfStraight; the strip that
    // Revolve lays between these two lines is the cylinder wall.
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere)
        for (int r = 0; r <= rings; ++r) {
            // The upper cap runs from its pole to its equator, the lower one from its equator down.
            const float theta = glm::half_pi<float>() * static_cast<float>(hemisphere * rings + r) / static_cast<float>(rings);
            const bool pole = (hemisphere == 0 && r == 0) || (hemisphere == 1 && r == rings);
            const float sn = pole ? 0.0f : std::sin(theta), c = std::cos(theta);
            const float y = radius * c + (hemisphere == 0 ? halfStraight : -halfStraight);
            lines.push_back({y, radius * sn, c, sn, y / height + 0.5f});
        }
    return Revolve(lines, segments);
}

Mesh MeshGenerator::TrackRibbon(std::span<const float> heights, float step, float width, float thickness) {
    RequireAtLeast("TrackRibbon", "the number of heights", static_cast<int>(heights.size()), 2);
    RequirePositive("TrackRibbon", "step", step);
    RequirePositive("TrackRibbon", "width", width);
    if (!std::isfinite(thickness) || thickness < 0.0f)
        throw Error("MeshGenerator::TrackRibbon: thickness must be finite and 0 or more (got " + std::to_string(thickness) + ")");
    for (size_t i = 0; i < heights.size(); ++i)
        if (!std::isfinite(heights[i]))
            throw Error("MeshGenerator::TrackRibbon: height " + std::to_string(i) + " is not a finite number");

    const size_t n = heights.size();
    const float hz = width * 0.5f;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(thickness > 0.0f ? 8 * n : 2 * n);
    float along = 0.0f;
    // Surfaces of the ribbon as lines of vertex pairs: top (facing up), the two walls, the underside.
    auto point = [&](size_t i) { return glm::vec3(static_cast<float>(i) * step, heights[i], 0.0f); };
    std::vector<glm::vec3> normals(n);
    std::vector<float> u(n);
    for (size_t i = 0; i < n; ++i) {
        // The slope is taken between a point's two neighbours, which smooths the shading; each end
        // clamps to itself and uses its single segment.
        const glm::vec3 tangent = point(std::min(i + 1, n - 1)) - point(i > 0 ? i - 1 : 0);
        // A quarter turn of the tangent gives the normal, which points up because x grows along
        // the ribbon. Heights 0, 1, 2 at step 1 give the middle point the tangent (2, 2) and the
        // normal (-0.71, 0.71).
        normals[i] = glm::normalize(glm::vec3(-tangent.y, tangent.x, 0.0f));
        // Measured along the slope and not along x, so that a texture keeps its scale on steep
        // parts: a step of 3 rising by 4 adds 5.
        if (i > 0) along += glm::length(point(i) - point(i - 1));
        u[i] = along;
    }
    // Appends one surface with its own vertices, asking corner for the two edges at each point.
    // Without flip it faces up when corner 0 is at -z and corner 1 at +z; flip reverses the
    // winding.
    auto strip = [&](auto&& corner, bool flip) {
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t i = 0; i < n; ++i) {
            vertices.push_back(corner(i, 0));
            vertices.push_back(corner(i, 1));
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const auto a = base + static_cast<uint32_t>(2 * i), d = a + 1, b = a + 2, c = a + 3;
            if (flip) indices.insert(indices.end(), {a, b, c, a, c, d});
            else indices.insert(indices.end(), {a, d, c, a, c, b});
        }
    };
    // Top: side 0 at -z, side 1 at +z.
    strip([&](size_t i, int side) {
        return MeshVertex{point(i) + glm::vec3(0, 0, side ? hz : -hz), normals[i], {u[i], static_cast<float>(side)}};
    }, false);
    if (thickness > 0.0f) {
        const glm::vec3 down(0, -thickness, 0);
        for (const float z : {hz, -hz}) {
            const glm::vec3 n3(0, 0, z > 0 ? 1.0f : -1.0f);
            // Corner 0 at the bottom, 1 at the top; the +z wall winds one way, the -z wall the other.
            strip([&](size_t i, int top) {
                return MeshVertex{point(i) + glm::vec3(0, 0, z) + (top ? glm::vec3(0.0f) : down), n3, {u[i], static_cast<float>(top)}};
            }, z > 0);
        }
        // The underside repeats the top's layout moved down, so both its normals and its winding
        // have to be turned over.
        strip([&](size_t i, int side) {
            return MeshVertex{point(i) + down + glm::vec3(0, 0, side ? hz : -hz), -normals[i], {u[i], static_cast<float>(side)}};
        }, true);
    }
    return Mesh(std::move(vertices), std::move(indices));
}

} // namespace vesk
