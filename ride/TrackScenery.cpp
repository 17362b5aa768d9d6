#include "ride/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gameplay/RandomChildrenSwitcher.h"
#include "gameplay/RandomMaterialApplier.h"
#include "gameplay/RandomRotationApplier.h"
#include "gameplay/RandomScaleApplier.h"
#include "gameplay/RandomSwiftApplier.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/SmartCulling.h"
#include "ride/TrackGround.h"
#include "ride/TrackTheme.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// Lends the game's one random stream to the scenery, seeded for it, and gives it back as it
// was: the prefabs' random appliers and rotators draw through that stream.
class LentStream {
public:
    explicit LentStream(int seed) : saved_(VeskMath::Stream()) { VeskMath::Seed(seed); }
    ~LentStream() { VeskMath::Stream() = saved_; }
    LentStream(const LentStream&) = delete;
    LentStream& operator=(const LentStream&) = delete;

private:
    RandomStream saved_;
};

// Runs the random appliers of a fresh copy now, while the scenery's stream is lent; the
// material appliers then stop, since their only later work is a developer key.
void ApplyVariation(GameObject& copy) {
    for (auto* c : copy.GetComponentsInChildren<RandomChildrenSwitcher>(true)) c->Apply();
    for (auto* c : copy.GetComponentsInChildren<RandomScaleApplier>(true)) c->Apply();
    for (auto* c : copy.GetComponentsInChildren<RandomRotationApplier>(true)) c->Apply();
    for (auto* c : copy.GetComponentsInChildren<RandomSwiftApplier>(true)) c->Apply();
    for (auto* c : copy.GetComponentsInChildren<RandomMaterialApplier>(true)) {
        c->Apply();
        c->SetEnabled(false);
    }
}

// World boxes round the drawn parts of a copy: its meshes, and its sprites as the cube round the
// sphere a sprite sweeps turning about its centre (a billboard turns to the camera later).
std::vector<Bounds> DrawnParts(GameObject& copy) {
    std::vector<Bounds> parts;
    for (MeshRenderer* r : copy.GetComponentsInChildren<MeshRenderer>()) parts.push_back(r->WorldBounds());
    for (SpriteRenderer* s : copy.GetComponentsInChildren<SpriteRenderer>()) {
        const glm::mat4 m = s->ModelMatrix();
        const glm::vec3 centre(m[3]);
        const float reach = 0.5f * std::hypot(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
        parts.push_back({centre - glm::vec3(reach), centre + glm::vec3(reach)});
    }
    return parts;
}

// Moves a copy outward along z until none of its drawn parts reaches within the clearance of
// the road's centre line (`side` +1 or -1, `originZ` the road's world z).
void KeepClear(GameObject& copy, float side, float originZ) {
    float nearest = SceneryLayer::kMaxDistance;
    for (const Bounds& b : DrawnParts(copy)) nearest = std::min(nearest, side > 0 ? b.min.z - originZ : originZ - b.max.z);
    if (nearest >= SceneryLayer::kClearance) return;
    Transform& t = copy.GetTransform();
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.0f, side * (SceneryLayer::kClearance - nearest + 0.01f)));
}

// Stands a copy `lift` metres above the lowest ground under its drawn footprint (its centre and
// the corners of its bounds), so that on a slope no side floats; `root` holds the ground's space.
void StandOnGround(GameObject& copy, const Transform& root, const TrackGround& ground, float lift) {
    Transform& t = copy.GetTransform();
    const glm::vec3 at = root.InverseTransformPoint(t.Position());
    float low = ground.HeightAt(at.x, at.z);
    for (const Bounds& b : DrawnParts(copy))
        for (const float x : {b.min.x, b.max.x})
            for (const float z : {b.min.z, b.max.z}) {
                const glm::vec3 corner = root.InverseTransformPoint({x, b.min.y, z});
                low = std::min(low, ground.HeightAt(corner.x, corner.z));
            }
    t.SetPosition(root.TransformPoint({at.x, low + lift, at.z}));
}

} // namespace

void TrackScenery::Build(GameObject& root, const TrackTheme& theme, const TrackGround& ground, float length) {
    Scene& scene = root.GetScene();
    LentStream stream(theme.seed);
    GameObject& landscape = scene.CreateObject("Landscape", &root.GetTransform());
    std::map<int, Transform*> chunks;
    auto chunk = [&](float x) -> Transform& {
        const int index = static_cast<int>(std::floor(x / kChunkLength));
        auto [it, added] = chunks.try_emplace(index, nullptr);
        if (added) {
            GameObject& c = scene.CreateObject("Chunk " + std::to_string(index), &root.GetTransform());
            c.GetTransform().SetLocalPosition({(static_cast<float>(index) + 0.5f) * kChunkLength, 0.0f, 0.0f});
            GameObject& content = scene.CreateObject("Content", &c.GetTransform());
            c.AddComponent<SmartCulling>()->_culls.push_back(&content);
            it->second = &content.GetTransform();
        }
        return *it->second;
    };
    const float originZ = root.GetTransform().Position().z;
    for (const SceneryLayer& layer : theme.scenery) {
        const GameObject* prefab = layer.prefab.Get();
        if (!prefab || layer.spacing <= 0.0f) continue;
        for (const float side : {1.0f, -1.0f}) {
            if ((layer.side == ScenerySide::Far && side < 0) || (layer.side == ScenerySide::Near && side > 0)) continue;
            for (float slot = -kBefore; slot < length + kAfter; slot += layer.spacing) {
                // Every slot draws the same numbers whether it gets a copy or not.
                const float x = slot + VeskMath::Random(0.0f, layer.spacing);
                const float z = side * VeskMath::Random(layer.distance.x, layer.distance.y);
                const float lift = VeskMath::Random(layer.height.x, layer.height.y);
                if (VeskMath::Random(0.0f, 1.0f) > layer.chance) continue;
                Transform& parent = layer.culled ? chunk(x) : landscape.GetTransform();
                GameObject& copy = scene.Instantiate(*prefab, &parent);
                copy.GetTransform().SetPosition(root.GetTransform().TransformPoint({x, ground.HeightAt(x, z) + lift, z}));
                ApplyVariation(copy);
                KeepClear(copy, side, originZ);
                StandOnGround(copy, root.GetTransform(), ground, lift);
            }
        }
    }
}

} // namespace vesk
