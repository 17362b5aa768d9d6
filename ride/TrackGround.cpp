#include "ride/TrackGround.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace vesk {
namespace {

// Metres from the road's edge of the ground's columns: dense near the road, sparse far away.
constexpr std::array<float, 16> kColumns = {0, 2, 6, 12, 20, 32, 50, 75, 110, 160, 230, 330, 460, 620, 800, TrackGround::kReach};
// Metres off the road over which the ground leaves the road's line for its broad trend.
constexpr float kBlend = 80.0f;
// Metres of road the broad trend averages over either way.
constexpr float kTrendReach = 90.0f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

TrackGround::TrackGround(const TrackRoad& road, float width, float depth, float valleyRise, float roughness, float phase)
    : halfWidth_(width * 0.5f), valleyRise_(valleyRise), roughness_(roughness), phase_(phase) {
    // Rows on the road's own samples (every `every`-th), so the ground's inner edge follows the
    // road's line: on a crest it rises with the road and the side walls stay short.
    const float step = road.Step();
    const float range = kBefore + road.Length() + kAfter;
    const int every = std::max(1, static_cast<int>(std::ceil(range / (step * static_cast<float>(kMaxRows - 1)))));
    const float spacing = step * static_cast<float>(every);
    const float start = -std::ceil(kBefore / spacing) * spacing, end = road.Length() + kAfter;
    // Just below the kerb's foot beside the road, but never so deep that a gap shows under a bare ribbon.
    const float drop = depth > 0.0f ? std::min(depth * 0.5f, kEdgeDrop) : 0.02f;
    const int rows = static_cast<int>(std::ceil((end - start) / spacing)) + 1;
    for (int i = 0; i < rows; ++i) {
        const float x = start + spacing * static_cast<float>(i);
        // The lowest road sample out to the neighbouring rows: the line from row to row then
        // stays below the road even when rows skip samples.
        float low = road.HeightAt(x);
        for (int k = 1; k < every; ++k) low = std::min({low, road.HeightAt(x - step * k), road.HeightAt(x + step * k)});
        float sum = 0.0f;
        int n = 0;
        for (float s = x - kTrendReach; s <= x + kTrendReach; s += 5.0f, ++n) sum += road.HeightAt(s);
        rowX_.push_back(x);
        near_.push_back(low - drop);
        far_.push_back(std::min(sum / static_cast<float>(n), low) - drop);
    }
}

float TrackGround::Column(size_t row, float d, float signedZ) const {
    const float w = Smooth(d / kBlend);
    const float x = rowX_[row];
    const float rolling = 0.6f * std::sin(x * 0.013f + signedZ * 0.006f + phase_) + 0.4f * std::sin(x * 0.029f - signedZ * 0.017f + 2.1f * phase_);
    const float climb = valleyRise_ * (d / 600.0f) * (d / 600.0f);
    return near_[row] + (far_[row] - near_[row]) * w + roughness_ * w * rolling + climb;
}

float TrackGround::HeightAt(float x, float z) const {
    const float spacing = rowX_[1] - rowX_[0];
    const float local = std::clamp((x - rowX_.front()) / spacing, 0.0f, static_cast<float>(rowX_.size() - 1));
    const size_t i = std::min(static_cast<size_t>(local), rowX_.size() - 2);
    const float t = local - static_cast<float>(i);
    const float d = std::max(0.0f, std::abs(z) - halfWidth_);
    return Column(i, d, z) + (Column(i + 1, d, z) - Column(i, d, z)) * t;
}

Mesh TrackGround::BuildMesh() const {
    const size_t rows = rowX_.size(), cols = kColumns.size();
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(rows * cols * 2);
    for (const float side : {-1.0f, 1.0f}) {
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t r = 0; r < rows; ++r)
            for (const float d : kColumns) {
                const float z = side * (halfWidth_ + d);
                vertices.push_back({{rowX_[r], Column(r, d, z), z}, {0, 1, 0}, {rowX_[r], z}});
            }
        auto at = [&](size_t r, size_t c) { return vertices[base + r * cols + c].position; };
        // Normals from the neighbouring grid points.
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < cols; ++c) {
                const glm::vec3 dx = at(std::min(r + 1, rows - 1), c) - at(r > 0 ? r - 1 : 0, c);
                const glm::vec3 dz = at(r, std::min(c + 1, cols - 1)) - at(r, c > 0 ? c - 1 : 0);
                glm::vec3 n = glm::cross(dz, dx) * side;
                vertices[base + r * cols + c].normal = glm::normalize(n.y < 0.0f ? -n : n);
            }
        for (size_t r = 0; r + 1 < rows; ++r)
            for (size_t c = 0; c + 1 < cols; ++c) {
                const auto a = base + static_cast<uint32_t>(r * cols + c), b = a + 1;
                const auto d = a + static_cast<uint32_t>(cols), e = d + 1;
                // Up-facing whichever way z runs on this side.
                const glm::vec3 facing = glm::cross(at(r, c + 1) - at(r, c), at(r + 1, c) - at(r, c));
                if (facing.y >= 0.0f) indices.insert(indices.end(), {a, b, e, a, e, d});
                else indices.insert(indices.end(), {a, e, b, a, d, e});
            }
    }
    return Mesh(std::move(vertices), std::move(indices));
}

} // namespace vesk
