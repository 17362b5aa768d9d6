/*
 * Builds a track from a row of evenly spaced heights along x, drawn as a ribbon and given a mesh
 * collider of the same shape. Awake builds it, and when a theme loads, the ribbon is hidden under
 * road pieces, ground and scenery; Start then applies the theme's fog, sky and sun to the scene.
 * The height and slope queries read the same heights, and off the road the ground kept from
 * dressing answers, so they depend on the build having run. They use the object's position but not
 * its rotation or scale.
 */
#include "ride/ProceduralTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadError.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "ride/TrackGround.h"
#include "ride/TrackRoad.h"
#include "ride/TrackScenery.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshGenerator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace vesk {

std::vector<float> ProceduralTrack::GenerateProfile() const {
    // One more height than segments: length 10 at step 3 gives 4 segments and 5 heights, the last
    // at x = 12, past _length.
    const int count = std::max(2, static_cast<int>(std::ceil(_length / _step)) + 1);
    std::vector<float> heights(count);
    const float top = _descent * _length;
    for (int i = 0; i < count; ++i) {
        const float x = i * _step;
        // Hills start from a trough, so the run-in joins them without a step.
        const float hills = x < _flatStart ? 0.0f
                                           : 0.5f * _hillHeight *
                                                 (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * (x - _flatStart) / _hillLength));
        // The base line loses _descent per unit and reaches 0 at _length; halfway through each
        // _hillLength the cosine is -1 and the hills add the full _hillHeight.
        heights[i] = top - _descent * x + hills;
    }
    return heights;
}

void ProceduralTrack::Awake() { Build(); }

void ProceduralTrack::Build() {
    if (!(_step > 0) || !(_width > 0) || _hillLength <= 0) {
        Log::Error("ProceduralTrack on '" + Name() + "': _step, _width and _hillLength must be above 0");
        return;
    }
    // Either source yields at least two heights, which HeightAt needs: with one, its size() - 2
    // would wrap around.
    heights_ = _profile.size() >= 2 ? _profile : GenerateProfile();
    if (_profile.size() == 1) Log::Warning("ProceduralTrack on '" + Name() + "': a profile needs two heights; generated one instead");

    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject().AddComponent<MeshRenderer>();
    renderer->shape = MeshShape::Track;
    renderer->profile = heights_;
    renderer->profileStep = _step;
    renderer->trackWidth = _width;
    renderer->trackThickness = _thickness;
    renderer->material.color = _color;

    // Collision uses the ribbon itself, so it stays the same when a theme hides the ribbon and
    // draws pieces in its place.
    const Mesh ribbon = MeshGenerator::TrackRibbon(heights_, _step, _width, _thickness);
    std::vector<glm::vec3> vertices;
    vertices.reserve(ribbon.Vertices().size());
    for (const MeshVertex& v : ribbon.Vertices()) vertices.push_back(v.position);
    const std::vector<int> indices(ribbon.Indices().begin(), ribbon.Indices().end());
    MeshCollider* collider = GetComponent<MeshCollider>();
    if (!collider) collider = GetGameObject().AddComponent<MeshCollider>();
    collider->SetMesh(vertices, indices);

    if (_theme.path.empty()) return;
    if (TrackTheme* theme = LoadTheme()) {
        Dress(*theme, *renderer);
        theme_ = theme;
    }
}

void ProceduralTrack::Start() {
    if (const TrackTheme* theme = theme_.Get()) ApplyLook(*theme);
}

TrackTheme* ProceduralTrack::LoadTheme() const {
    const SceneServices& services = GetGameObject().GetScene().Services();
    const RecordType* type = TypeRegistry::Get().Find<TrackTheme>();
    try {
        // Thrown inside the try so that a missing service ends in the same log and plain track as
        // a failed load.
        if (!services.assets || !type) throw Error("no asset database or no TrackTheme type to load it with");
        return dynamic_cast<TrackTheme*>(services.assets->LoadAsset(_theme.path, *type));
    } catch (const std::exception& e) {
        Log::Error("ProceduralTrack on '" + Name() + "': theme \"" + _theme.path + "\" not loaded (" + e.what() +
                   "); the track is drawn plain");
        return nullptr;
    }
}

namespace {

void AddPiece(Scene& scene, Transform& parent, const char* name, Mesh mesh, const Color& color) {
    GameObject& piece = scene.CreateObject(name, &parent);
    MeshRenderer& renderer = *piece.AddComponent<MeshRenderer>();
    renderer.material.color = color;
    renderer.SetMesh(std::make_shared<const Mesh>(std::move(mesh)));
}

} // namespace

void ProceduralTrack::Dress(const TrackTheme& theme, MeshRenderer& ribbon) {
    Scene& scene = GetGameObject().GetScene();
    ground_.reset();
    // A copy of a dressed track brings the old dressing along, without its meshes.
    for (Transform* child : GetTransform().Children())
        if (child->GetGameObject().Name() == kDressingName) {
            // The loop ends right after this, because destroying a child can change the list being
            // walked.
            scene.DestroyImmediate(child->GetGameObject());
            break;
        }
    // The road's pieces cover the ribbon's top exactly, so the ribbon itself is not drawn.
    ribbon.SetEnabled(false);
    GameObject& dressing = scene.CreateObject(kDressingName, &GetTransform());
    Transform& root = dressing.GetTransform();
    const TrackRoad road(heights_, _step, _width);
    // Each piece has a single material colour, so the road is split by colour; the last flag picks
    // the bands or the surface between them.
    AddPiece(scene, root, "Surface", road.Surface(theme.bandEvery, theme.bandLength, false), theme.surfaceColor);
    AddPiece(scene, root, "Bands", road.Surface(theme.bandEvery, theme.bandLength, true), theme.bandColor);
    AddPiece(scene, root, "Kerbs", road.Kerbs(false), theme.kerbColor);
    AddPiece(scene, root, "KerbStripes", road.Kerbs(true), theme.laneMarkColor);
    AddPiece(scene, root, "LaneMarks", road.LaneMarks(), theme.laneMarkColor);
    if (_thickness > 0.0f) AddPiece(scene, root, "Sides", road.Sides(_thickness), theme.sideColor);
    // The ground is kept in ground_ so that TopAt answers from the same shape that is drawn and
    // handed to the scenery.
    const TrackGround& ground =
        ground_.emplace(road, _width, _thickness, theme.valleyRise, theme.groundRoughness, 0.7f * static_cast<float>(theme.seed));
    AddPiece(scene, root, "Ground", ground.BuildMesh(), theme.groundColor);
    TrackScenery::Build(dressing, theme, ground, road.Length());
}

void ProceduralTrack::ApplyLook(const TrackTheme& theme) {
    Scene& scene = GetGameObject().GetScene();

    if (RenderEnvironment* env = RenderEnvironment::Main(scene)) {
        env->ambientColor = theme.ambientColor;
        env->fog = true;
        env->fogColor = theme.fogColor;
        env->fogStart = theme.fogStart;
        env->fogEnd = std::max(theme.fogEnd, theme.fogStart + 1.0f); // fog needs an end past its start
        env->skyTop = theme.skyTop;
        env->skyHorizon = theme.skyHorizon;
        env->skyBottom = theme.skyBottom;
    }
    if (Light* sun = scene.FindObjectOfType<Light>()) {
        sun->color = theme.sunColor;
        sun->intensity = theme.sunIntensity;
    }
}

float ProceduralTrack::StartX() const { return GetTransform().Position().x; }
// Five heights at step 3 end 12 past StartX; the max keeps an empty list from wrapping below zero
// and gives StartX.
float ProceduralTrack::EndX() const { return StartX() + _step * static_cast<float>(std::max<size_t>(heights_.size(), 1) - 1); }

float ProceduralTrack::HeightAt(float x) const {
    if (heights_.empty()) return GetTransform().Position().y;
    const float local = std::clamp((x - StartX()) / _step, 0.0f, static_cast<float>(heights_.size() - 1));
    // With step 2 and x 5 past the start, local is 2.5, so the result lies halfway between heights
    // 2 and 3. At the far end the index is held at the last segment and t becomes 1, giving the
    // last height.
    const size_t i = std::min(static_cast<size_t>(local), heights_.size() - 2);
    const float t = local - static_cast<float>(i);
    return GetTransform().Position().y + heights_[i] + (heights_[i + 1] - heights_[i]) * t;
}

float ProceduralTrack::SlopeAt(float x) const {
    if (heights_.size() < 2) return 0.0f;
    const float local = std::clamp((x - StartX()) / _step, 0.0f, static_cast<float>(heights_.size() - 1));
    // At an inner sample point the segment after it counts; beyond either end the end segment's
    // slope is returned.
    const size_t i = std::min(static_cast<size_t>(local), heights_.size() - 2);
    return (heights_[i + 1] - heights_[i]) / _step;
}

float ProceduralTrack::TopAt(float x, float z) const {
    const glm::vec3 origin = GetTransform().Position();
    if (heights_.empty()) return std::numeric_limits<float>::lowest();
    if (std::abs(z - origin.z) <= _width * 0.5f) return HeightAt(x);
    if (!ground_) return std::numeric_limits<float>::lowest();
    // The ground works in coordinates relative to the track, so the origin is taken off x and z
    // and its height added back; HeightAt above already returns a world height.
    return origin.y + ground_->HeightAt(x - origin.x, z - origin.z);
}

} // namespace vesk
