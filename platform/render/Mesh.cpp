/*
 * Gives each mesh constructed here the next id from an atomic counter and measures the box around
 * its vertices once, at construction.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace vesk {
namespace {

uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(NextMeshId()) {
    if (vertices_.empty()) return;
    // Starts from a real vertex, because a box starting at zero would wrongly take in the origin.
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

} // namespace vesk
