#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {

/// One corner of a triangle: object-space position and normal (metres, unit length) and a
/// texture coordinate.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

/// An axis-aligned box in metres.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(const glm::vec3& p) const { return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max)); }
};

/// Triangles in object space: vertices and three indices per triangle. Seen from outside, each
/// triangle's corners a, b, c satisfy cross(b - a, c - a) pointing along the outward normal.
/// Every mesh gets an id, never reused, by which the renderer keeps its GPU copy.
class Mesh {
public:
    Mesh();
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// The box around every vertex; zero-sized at the origin for an empty mesh.
    const Bounds& GetBounds() const { return bounds_; }
    uint64_t Id() const { return id_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    uint64_t id_;
};

} // namespace vesk
