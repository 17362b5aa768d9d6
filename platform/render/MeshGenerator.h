#pragma once

#include <span>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace vesk {

/// Builds the primitive meshes in code, centred on the origin (the track starts there). Every
/// function throws Error naming the bad parameter for sizes that are not finite and positive or
/// for segments or rings outside their range (up to kMaxSegments).
class MeshGenerator {
public:
    /// The most segments (and rings) a round shape takes: smooth on any screen, while the mesh
    /// stays a few megabytes (a sphere of 20000 segments would take gigabytes and a minute).
    static constexpr int kMaxSegments = 256;

    /// A box of `size` metres: 24 vertices (4 per face, flat normals), 12 triangles.
    static Mesh Box(const glm::vec3& size);
    /// A flat rectangle in the xz plane facing +y: 4 vertices, 2 triangles.
    static Mesh Plane(const glm::vec2& size);
    /// A UV sphere: `segments` around y (3 or more), `rings` from pole to pole (2 or more);
    /// (segments + 1) * (rings + 1) vertices with smooth normals.
    static Mesh Sphere(float radius, int segments = 24, int rings = 16);
    /// A capped cylinder along y, `height` metres tall: a smooth side of (segments + 1) * 2
    /// vertices and two flat caps of segments + 1 vertices each.
    static Mesh Cylinder(float radius, float height, int segments = 24);
    /// A cone along y, `height` metres tall and centred: a smooth side from the base circle of
    /// `radius` to the apex and a flat base cap, (segments + 1) * 4 vertices.
    static Mesh Cone(float radius, float height, int segments = 24);
    /// A capsule along y: `height` metres overall (at least 2 * radius), a cylinder closed by two
    /// hemispheres of `rings` rings each (1 or more); (segments + 1) * (2 * rings + 2) vertices.
    static Mesh Capsule(float radius, float height, int segments = 24, int rings = 8);
    /// A ribbon following a height profile along +x: `heights[i]` metres up at x = i * step,
    /// `width` metres across z (centred), normals from the slope. With a `thickness` above 0 it
    /// gets side walls that deep and a flat bottom, so that it reads as solid from any side.
    /// u runs along the ribbon in metres, v across it from 0 to 1. Needs two heights or more.
    static Mesh TrackRibbon(std::span<const float> heights, float step, float width, float thickness = 0.0f);
};

} // namespace vesk
