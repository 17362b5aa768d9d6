#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {
namespace {

// Voxels a build may cover: beyond this the mesh would cost seconds and hundreds of megabytes.
constexpr double kMaxCells = 4096.0 * 4096.0;
// Polygon corners Detour allows per polygon.
constexpr int kVertsPerPoly = 6;
// Facets of the round shapes around their axis, and rings from pole to pole.
constexpr int kSegments = 12;
constexpr int kRings = 6;

// The world-space triangles of the colliders a mesh is built from.
struct Geometry {
    std::vector<float> vertices; // x, y, z each
    std::vector<int> indices;    // three per triangle

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    int Add(const glm::vec3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return VertexCount() - 1;
    }
    // One triangle, turned so that Recast sees it facing away from `inside` (its front side up
    // when it is a floor).
    void Triangle(int a, int b, int c, const glm::vec3& inside) {
        const glm::vec3 pa = At(a), pb = At(b), pc = At(c);
        const glm::vec3 normal = glm::cross(pb - pa, pc - pa);
        if (glm::dot(normal, (pa + pb + pc) / 3.0f - inside) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    glm::vec3 At(int i) const {
        const float* p = &vertices[static_cast<size_t>(3 * i)];
        return {p[0], p[1], p[2]};
    }
};

void AddBox(const BoxCollider& box, Geometry& g) {
    const glm::mat4& m = box.GetTransform().LocalToWorld();
    const glm::vec3 half = box.Size() * 0.5f;
    int corner[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = box.Center() + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        corner[i] = g.Add(glm::vec3(m * glm::vec4(local, 1)));
    }
    const glm::vec3 inside = glm::vec3(m * glm::vec4(box.Center(), 1));
    // Each face as two triangles: corners by bit pattern (x = 1, y = 2, z = 4).
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        g.Triangle(corner[f[0]], corner[f[1]], corner[f[2]], inside);
        g.Triangle(corner[f[0]], corner[f[2]], corner[f[3]], inside);
    }
}

// A capsule (or, with no straight part, a sphere) along local Y from rings of latitude: the
// upper half-sphere's rings lifted by `halfStraight`, the lower one's lowered.
void AddRound(const glm::mat4& m, float radius, float halfStraight, Geometry& g) {
    const int top = g.Add(glm::vec3(m * glm::vec4(0, halfStraight + radius, 0, 1)));
    // Rings 1..kRings-1 of each half: upper ones, then lower ones (two rings at the equator when
    // there is a straight part, which makes the cylinder).
    std::vector<int> ringStart;
    for (int half = 0; half < 2; ++half) {
        for (int r = 1; r <= kRings / 2; ++r) {
            const int ring = half == 0 ? r : kRings / 2 + r - 1;
            if (half == 1 && r == 1 && halfStraight <= 0) continue; // a sphere shares its equator
            const float polar = glm::pi<float>() * static_cast<float>(ring) / kRings;
            const float y = std::cos(polar) * radius + (half == 0 ? halfStraight : -halfStraight);
            const float across = std::sin(polar) * radius;
            ringStart.push_back(g.VertexCount());
            for (int s = 0; s < kSegments; ++s) {
                const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
                g.Add(glm::vec3(m * glm::vec4(across * std::cos(a), y, across * std::sin(a), 1)));
            }
        }
    }
    const int bottom = g.Add(glm::vec3(m * glm::vec4(0, -halfStraight - radius, 0, 1)));
    const glm::vec3 inside = glm::vec3(m * glm::vec4(0, 0, 0, 1));
    for (int s = 0; s < kSegments; ++s) {
        const int n = (s + 1) % kSegments;
        g.Triangle(top, ringStart.front() + s, ringStart.front() + n, inside);
        g.Triangle(bottom, ringStart.back() + s, ringStart.back() + n, inside);
        for (size_t r = 0; r + 1 < ringStart.size(); ++r) {
            const int a = ringStart[r], b = ringStart[r + 1];
            g.Triangle(a + s, b + s, b + n, inside);
            g.Triangle(a + s, b + n, a + n, inside);
        }
    }
}

glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

void AddSphere(const SphereCollider& sphere, Geometry& g) {
    const Transform& t = sphere.GetTransform();
    const glm::vec3 s = AbsScale(t);
    const float radius = sphere.Radius() * std::max({s.x, s.y, s.z});
    if (!(radius > 0)) return;
    const glm::vec3 centre = t.TransformPoint(sphere.Center());
    AddRound(glm::translate(glm::mat4(1), centre), radius, 0, g);
}

void AddCapsule(const CapsuleCollider& capsule, Geometry& g) {
    const Transform& t = capsule.GetTransform();
    const glm::vec3 s = AbsScale(t);
    const int axis = static_cast<int>(capsule.Direction());
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = capsule.Radius() * across;
    if (!(radius > 0)) return;
    const float halfStraight = std::max(0.0f, capsule.Height() * along * 0.5f - radius);
    // The capsule's own frame: its axis turned onto Y, placed at its centre with the object's rotation.
    glm::mat4 frame = glm::translate(glm::mat4(1), t.TransformPoint(capsule.Center())) * glm::mat4_cast(t.Rotation());
    if (axis == 0) frame = frame * glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    if (axis == 2) frame = frame * glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    AddRound(frame, radius, halfStraight, g);
}

// Mesh colliders block from both sides: each triangle is laid face up so that a ground ribbon
// wound either way can be walked on.
void AddMesh(const MeshCollider& mesh, Geometry& g) {
    if (!mesh.Problem().empty()) return;
    const glm::mat4& m = mesh.GetTransform().LocalToWorld();
    const int first = g.VertexCount();
    for (const glm::vec3& v : mesh.Vertices()) g.Add(glm::vec3(m * glm::vec4(v + mesh.Center(), 1)));
    const std::vector<int>& idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int a = first + idx[i], b = first + idx[i + 1], c = first + idx[i + 2];
        const glm::vec3 pa = g.At(a);
        g.Triangle(a, b, c, pa - glm::vec3(0, 1, 0) + (g.At(b) - pa + g.At(c) - pa) / 3.0f);
    }
}

// Whether the object or an ancestor walks about (an agent or a character): its colliders move
// with it and are no part of the ground, nor a hole in it where it stood at the build.
bool Walks(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        if (o.GetComponent<NavMeshAgent>() || o.GetComponent<CharacterController>()) return true;
    }
    return false;
}

// The static colliders on `layers`: no rigid body, or a kinematic one, and not on a walker;
// triggers left out.
int Collect(Scene& scene, LayerMask layers, Geometry& g) {
    if (layers.value == 0) layers = LayerMask::Everything(); // an empty list in a scene file: every layer
    int count = 0;
    std::vector<Collider*> colliders;
    for (const auto& object : scene.Objects()) {
        if (!object || !object->ActiveInHierarchy() || !layers.Contains(object->Layer()) || Walks(*object)) continue;
        colliders.clear();
        object->GetComponents(colliders);
        for (Collider* c : colliders) {
            if (!c->IsActiveAndEnabled() || c->IsTrigger() || !c->Problem().empty()) continue;
            const Rigidbody* body = c->AttachedRigidbody();
            if (body && !body->IsKinematic()) continue;
            switch (c->Kind()) {
            case ColliderKind::Box: AddBox(static_cast<const BoxCollider&>(*c), g); break;
            case ColliderKind::Sphere: AddSphere(static_cast<const SphereCollider&>(*c), g); break;
            case ColliderKind::Capsule: AddCapsule(static_cast<const CapsuleCollider&>(*c), g); break;
            case ColliderKind::Mesh: AddMesh(static_cast<const MeshCollider&>(*c), g); break;
            }
            ++count;
        }
    }
    return count;
}

template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RcPtr = std::unique_ptr<T, RcDeleter<T, Free>>;

// Recast's build context, quiet: problems are reported by the surface itself.
struct QuietContext final : rcContext {
    QuietContext() : rcContext(false) {}
};

} // namespace

void NavMeshSurface::Start() {
    if (buildOnStart) Build();
}

bool NavMeshSurface::Build() {
    const std::string where = "NavMeshSurface on '" + Name() + "'";
    Scene& scene = GetGameObject().GetScene();
    Geometry g;
    const int colliders = Collect(scene, layers, g);
    auto fail = [&](const std::string& why) {
        Log::Error(where + ": " + why + "; the navigation mesh was not built");
        return false;
    };
    if (g.TriangleCount() == 0) return fail("no static colliders on its layers to walk on");

    rcConfig cfg{};
    cfg.cs = std::max(cellSize, 0.02f);
    // Surfaces are voxelised up to one cell height high: a quarter of the cell size keeps agents
    // within a few centimetres of the ground.
    cfg.ch = std::max(cfg.cs * 0.25f, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(maxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(stepHeight / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.vertices.data(), g.VertexCount(), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<double>(cfg.width) * cfg.height > kMaxCells || cfg.width <= 0 || cfg.height <= 0)
        return fail("its colliders span " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                    " cells of " + std::to_string(cfg.cs) + " m, more than a mesh can hold; raise cellSize");

    QuietContext ctx;
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory");
    std::vector<unsigned char> areas(static_cast<size_t>(g.TriangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.VertexCount(), g.indices.data(),
                            g.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.VertexCount(), g.indices.data(), areas.data(), g.TriangleCount(),
                              *solid, cfg.walkableClimb))
        return fail("its colliders could not be rasterised");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("out of memory");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("its walkable area could not be divided into regions");
    RcPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the outlines of its walkable area could not be traced");
    RcPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return fail("its walkable area could not be made into polygons");
    if (poly->npolys == 0)
        return fail("nothing walkable for an agent of radius " + std::to_string(agentRadius) + " m and height " +
                    std::to_string(agentHeight) + " m on its " + std::to_string(colliders) + " static colliders");
    if (poly->nverts >= 0xffff) return fail("its mesh has more corners than Detour can index; raise cellSize");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("the surface heights of its polygons could not be sampled");
    for (int i = 0; i < poly->npolys; ++i)
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = stepHeight;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour could not lay out its polygons");
    std::unique_ptr<dtNavMesh, detail::NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!mesh || !mesh->getTileAt(0, 0, 0)) dtFree(data);
        return fail("Detour could not load its polygons");
    }
    detail::NavigationState& state = scene.Context<detail::NavigationState>();
    if (!state.Replace(std::move(mesh))) return fail("out of memory for its queries");
    polygonCount_ = poly->npolys;
    return true;
}

} // namespace vesk
