/*
 * Turns a sampled height line into meshes by sweeping strips of quads over ranges of x. The public
 * builders choose the ranges and z positions, TopStrip and WallStrip turn each into two parallel
 * rails, and MeshBuilder joins the strips. All pieces take their heights from HeightAt, so they
 * follow one line and stay aligned.
 */
#include "ride/TrackRoad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {
namespace {

// Accumulates quads into one mesh.
struct MeshBuilder {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Quads between two rails of points, k to k + 1, wound so that they face along `normals`.
    void Strip(const std::vector<glm::vec3>& rail0, const std::vector<glm::vec3>& rail1, const std::vector<glm::vec3>& normals) {
        // Each strip gets its own vertices, so a kerb's top and walls keep separate normals and a
        // hard edge.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t k = 0; k < rail0.size(); ++k) {
            vertices.push_back({rail0[k], normals[k], {rail0[k].x, rail0[k].z}});
            vertices.push_back({rail1[k], normals[k], {rail1[k].x, rail1[k].z}});
        }
        for (size_t k = 0; k + 1 < rail0.size(); ++k) {
            // a and b lie on rail0, d and c on rail1, at k and k + 1. The cross product below is
            // the facing of triangle a, d, c; when it opposes the summed normals the order is
            // reversed, so callers may pass the rails either way round.
            const auto a = base + static_cast<uint32_t>(2 * k), d = a + 1, b = a + 2, c = a + 3;
            const glm::vec3 facing = glm::cross(rail1[k] - rail0[k], rail1[k + 1] - rail0[k]);
            if (glm::dot(facing, normals[k] + normals[k + 1]) >= 0.0f) indices.insert(indices.end(), {a, d, c, a, c, b});
            else indices.insert(indices.end(), {a, c, d, a, b, c});
        }
    }
    Mesh Build() { return Mesh(std::move(vertices), std::move(indices)); }
};

} // namespace

// Keeps only a view of the heights, so the caller's array must outlive the road.
TrackRoad::TrackRoad(std::span<const float> heights, float step, float width)
    : heights_(heights), step_(step), halfWidth_(width * 0.5f) {}

float TrackRoad::Length() const { return step_ * static_cast<float>(heights_.size() - 1); }

float TrackRoad::HeightAt(float x) const {
    const float local = std::clamp(x / step_, 0.0f, static_cast<float>(heights_.size() - 1));
    // Capped so that i + 1 stays valid at the far end: with 5 heights and step 2, x = 8 gives
    // local 4, i = 3, t = 1, the last height. Fewer than two heights would make the subtraction
    // wrap.
    const size_t i = std::min(static_cast<size_t>(local), heights_.size() - 2);
    const float t = local - static_cast<float>(i);
    return heights_[i] + (heights_[i + 1] - heights_[i]) * t;
}

namespace {

// The points of the profile line from xa to xb: both ends and every sample strictly between,
// so that a strip follows the surface exactly; with the surface's up normal at each.
struct ProfileLine {
    std::vector<float> x, h;
    std::vector<glm::vec3> up;
};

ProfileLine Line(const TrackRoad& road, float step, float xa, float xb) {
    ProfileLine line;
    auto add = [&](float x) {
        // Measured half a step either way, so at an inner sample the normal averages the two
        // segments meeting there.
        const float rise = road.HeightAt(x + step * 0.5f) - road.HeightAt(x - step * 0.5f);
        line.x.push_back(x);
        line.h.push_back(road.HeightAt(x));
        line.up.push_back(glm::normalize(glm::vec3(-rise, step, 0.0f)));
    };
    add(xa);
    // Starts at the first sample beyond xa so that neither end is doubled: step 2 from 3 to 8
    // gives 3, 4, 6, 8.
    for (float k = std::floor(xa / step) + 1.0f; k * step < xb; k += 1.0f) add(k * step);
    add(xb);
    return line;
}

std::vector<glm::vec3> Rail(const ProfileLine& line, float z, float lift) {
    std::vector<glm::vec3> rail;
    rail.reserve(line.x.size());
    for (size_t k = 0; k < line.x.size(); ++k) rail.push_back({line.x[k], line.h[k] + lift, z});
    return rail;
}

// A flat strip on the surface from z0 to z1 over [xa, xb], `lift` metres above it.
void TopStrip(MeshBuilder& mesh, const TrackRoad& road, float step, float xa, float xb, float z0, float z1, float lift) {
    const ProfileLine line = Line(road, step, xa, xb);
    mesh.Strip(Rail(line, z0, lift), Rail(line, z1, lift), line.up);
}

// A wall at z from `lift0` to `lift1` metres above the surface over [xa, xb], facing `facing` (+1: +z).
void WallStrip(MeshBuilder& mesh, const TrackRoad& road, float step, float xa, float xb, float z, float lift0, float lift1, float facing) {
    const ProfileLine line = Line(road, step, xa, xb);
    mesh.Strip(Rail(line, z, lift0), Rail(line, z, lift1), std::vector<glm::vec3>(line.x.size(), glm::vec3(0, 0, facing)));
}

} // namespace

Mesh TrackRoad::Surface(float every, float length, bool bands) const {
    MeshBuilder mesh;
    const float end = Length();
    if (every <= 0.0f || length <= 0.0f) {
        if (!bands) TopStrip(mesh, *this, step_, 0.0f, end, -halfWidth_, halfWidth_, 0.0f);
        return mesh.Build();
    }
    length = std::min(length, every);
    for (float start = 0.0f; start < end; start += every) {
        // With every 10, length 4 and end 25 the bands are 0-4, 10-14, 20-24 and the rest 4-10,
        // 14-20, 24-25. When the road ends inside a band, b falls below a for the rest and that
        // range is skipped.
        const float a = bands ? start : start + length, b = std::min(end, bands ? start + length : start + every);
        if (b > a) TopStrip(mesh, *this, step_, a, b, -halfWidth_, halfWidth_, 0.0f);
    }
    return mesh.Build();
}

Mesh TrackRoad::Kerbs(bool odd) const {
    MeshBuilder mesh;
    const float end = Length();
    for (float start = odd ? kKerbBlock : 0.0f; start < end; start += 2.0f * kKerbBlock) {
        const float b = std::min(end, start + kKerbBlock);
        for (const float side : {-1.0f, 1.0f}) {
            const float outer = side * halfWidth_, inner = side * (halfWidth_ - kKerbWidth);
            TopStrip(mesh, *this, step_, start, b, std::min(inner, outer), std::max(inner, outer), kKerbHeight);
            WallStrip(mesh, *this, step_, start, b, inner, 0.0f, kKerbHeight, -side);
            WallStrip(mesh, *this, step_, start, b, outer, 0.0f, kKerbHeight, side);
        }
    }
    return mesh.Build();
}

Mesh TrackRoad::LaneMarks() const {
    MeshBuilder mesh;
    const float end = Length(), half = kMarkWidth * 0.5f;
    for (float start = 0.0f; start < end; start += kDashEvery)
        for (const float z : {-kLaneMarkZ, 0.0f, kLaneMarkZ})
            TopStrip(mesh, *this, step_, start, std::min(end, start + kDashLength), z - half, z + half, kMarkLift);
    // Left out where the line would reach the kerb: its outer edge is at 12.475, so the road must
    // be wider than 28.95.
    if (kEdgeLineZ + half < halfWidth_ - kKerbWidth)
        for (const float z : {-kEdgeLineZ, kEdgeLineZ}) TopStrip(mesh, *this, step_, 0.0f, end, z - half, z + half, kMarkLift);
    return mesh.Build();
}

Mesh TrackRoad::Sides(float depth) const {
    MeshBuilder mesh;
    // The wall's top is at lift 0, so it meets the surface's edge without a gap.
    for (const float side : {-1.0f, 1.0f}) WallStrip(mesh, *this, step_, 0.0f, Length(), side * halfWidth_, -depth, 0.0f, side);
    return mesh.Build();
}

} // namespace vesk
