#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"
#include "ride/SmartCulling.h"
#include "ride/TrackScenery.h"
#include "ride/TrackTheme.h"
#include "tests/ride/RideFixture.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

// An asset folder of its own: a theme whose near layer is a wide block asked to stand just
// outside the clearance (so only the push outward keeps it off the road), a far layer, and
// culling that shows chunks from 100 m behind the player to 300 m ahead.
class TrackThemeTest : public test::RideFixture {
protected:
    static constexpr const char* kTheme = "settings/themes/Test.json";

    TrackThemeTest() : RideFixture("theme", test::PhysicsMode::Off) {}

    void SetUp() override {
        std::filesystem::create_directories(dir / "settings/themes");
        std::filesystem::create_directories(dir / "prefabs");
        Write("settings/GameplaySettings.json", R"({"cullDistance": 300, "cullHideSwift": -100})");
        Write("prefabs/Block.json", R"({"name": "Block",
            "components": [{"type": "RandomScaleApplier", "_scaleRange": [0.5, 2]},
                           {"type": "RandomSwiftApplier", "_amplitude": 2, "_axes": [1, 0, 1]}],
            "children": [{"name": "Body", "transform": {"position": [0, 2, 0]},
                          "components": [{"type": "MeshRenderer", "shape": "Box", "size": [3, 4, 12]},
                                         {"type": "RandomMaterialApplier", "_materials": [{"color": [1, 0, 0]}, {"color": [0, 0, 1]}]}]}]})");
        Write("prefabs/Sign.json", R"({"name": "Sign", "components": [{"type": "SpriteRenderer", "size": [6, 2]}]})");
        Write(kTheme, R"({"seed": 5, "bandEvery": 20, "bandLength": 10, "groundColor": [0.1, 0.9, 0.1],
            "fogColor": [0.9, 0.2, 0.1], "fogStart": 50, "fogEnd": 400, "sunColor": [1, 0.5, 0.2], "sunIntensity": 0.7,
            "scenery": [{"prefab": {"asset": "prefabs/Block.json"}, "spacing": 12, "distance": [16, 18]},
                        {"prefab": {"asset": "prefabs/Block.json"}, "spacing": 150, "distance": [300, 500], "culled": false},
                        {"prefab": {"asset": "prefabs/Sign.json"}, "spacing": 40, "distance": [16, 17]}]})");
        Start(dir.string());
        scene().CreateObject("Environment").AddComponent<RenderEnvironment>();
        scene().CreateObject("Sun").AddComponent<Light>();
    }

    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

    ProceduralTrack& Track(const std::string& name, const std::string& theme, float length = 600.0f, float hills = 5.0f) {
        GameObject& o = scene().CreateObject(name);
        o.SetActive(false);
        o.SetLayer(8);
        auto* track = o.AddComponent<ProceduralTrack>();
        track->_length = length;
        track->_hillHeight = hills;
        track->_theme.path = theme;
        o.SetActive(true);
        return *track;
    }

    static GameObject* Dressing(ProceduralTrack& track) {
        for (Transform* child : track.GetTransform().Children())
            if (child->GetGameObject().Name() == ProceduralTrack::kDressingName) return &child->GetGameObject();
        return nullptr;
    }
    static const Mesh* Piece(GameObject& dressing, const std::string& name) {
        for (Transform* child : dressing.GetTransform().Children())
            if (child->GetGameObject().Name() == name) return child->GetGameObject().GetComponent<MeshRenderer>()->GetMesh();
        return nullptr;
    }
    // The scenery's renderers: everything of the dressing but the road and the ground.
    static std::vector<MeshRenderer*> Scenery(GameObject& dressing) {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : dressing.GetComponentsInChildren<MeshRenderer>(true))
            if (r->shape != MeshShape::Custom) out.push_back(r);
        return out;
    }
};

TEST_F(TrackThemeTest, ThemedTrackIsARoadOnTheSameColliderAndSetsTheLook) {
    ProceduralTrack& plain = Track("Plain", "");
    ProceduralTrack& themed = Track("Themed", kTheme);
    EXPECT_EQ(Dressing(plain), nullptr);
    EXPECT_TRUE(plain.GetComponent<MeshRenderer>()->Enabled());
    // The ride depends on the collider and the heights, bit for bit.
    EXPECT_EQ(themed.Heights(), plain.Heights());
    EXPECT_EQ(themed.GetComponent<MeshCollider>()->Vertices(), plain.GetComponent<MeshCollider>()->Vertices());
    EXPECT_EQ(themed.GetComponent<MeshCollider>()->Indices(), plain.GetComponent<MeshCollider>()->Indices());
    EXPECT_FALSE(themed.GetComponent<MeshRenderer>()->Enabled()) << "the road's pieces replace the ribbon";

    GameObject* dressing = Dressing(themed);
    ASSERT_NE(dressing, nullptr);
    for (const char* name : {"Surface", "Bands", "Kerbs", "KerbStripes", "LaneMarks", "Sides", "Ground"}) {
        const Mesh* mesh = Piece(*dressing, name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->TriangleCount(), 0) << name;
    }
    // The surface and its bands lie on the collider's line and tile the road along x.
    float covered = 0.0f;
    for (const char* name : {"Surface", "Bands"}) {
        const Mesh& mesh = *Piece(*dressing, name);
        for (const MeshVertex& v : mesh.Vertices()) ASSERT_NEAR(v.position.y, themed.HeightAt(v.position.x), 1e-4) << name;
        const auto& idx = mesh.Indices();
        // Two triangles per quad, each spanning the quad's length.
        for (size_t t = 0; t < idx.size(); t += 3) {
            const float xs[] = {mesh.Vertices()[idx[t]].position.x, mesh.Vertices()[idx[t + 1]].position.x, mesh.Vertices()[idx[t + 2]].position.x};
            covered += 0.5f * (*std::max_element(xs, xs + 3) - *std::min_element(xs, xs + 3));
        }
    }
    EXPECT_NEAR(covered, themed.EndX() - themed.StartX(), 0.01f);
    EXPECT_EQ(Piece(*dressing, "Bands")->GetBounds().max.x, 590.0f) << "the last band starts at 580 m";
    // The ground runs below the road's edges.
    const Bounds ground = Piece(*dressing, "Ground")->GetBounds();
    EXPECT_LT(ground.min.x, themed.StartX());
    EXPECT_GT(ground.max.x, themed.EndX());

    Frames(1); // the look is set before the first frame, once every object is awake
    const RenderEnvironment& env = *RenderEnvironment::Main(scene());
    EXPECT_TRUE(env.fog);
    EXPECT_EQ(env.fogColor, Color(0.9f, 0.2f, 0.1f));
    EXPECT_EQ(env.fogEnd, 400.0f);
    const Light& sun = *scene().FindObjectOfType<Light>();
    EXPECT_EQ(sun.color, Color(1.0f, 0.5f, 0.2f));
    EXPECT_EQ(sun.intensity, 0.7f);
}

// On tall hills the ground beside the road rises and falls with it: its inner edge lies just
// under the road's edge all along, so crests read as hills and the side walls stay short; a few
// tens of metres out it has left the road for the broad terrain. Scenery stands on that ground.
TEST_F(TrackThemeTest, TheGroundMeetsTheRoadOnTallHillsAndTheSceneryStandsOnIt) {
    ProceduralTrack& track = Track("Hills", kTheme, 600.0f, 40.0f);
    track.GetTransform().SetPosition({100, 50, 4}); // a track away from the origin, dressing and all
    const float half = track._width * 0.5f;
    const Mesh& ground = *Piece(*Dressing(track), "Ground");
    int edge = 0;
    for (const MeshVertex& v : ground.Vertices()) {
        if (std::abs(std::abs(v.position.z) - half) > 1e-4f || v.position.x < 0 || v.position.x > 600) continue;
        ++edge;
        const float road = track.HeightAt(track.StartX() + v.position.x) - 50.0f;
        ASSERT_LT(v.position.y, road) << "x " << v.position.x;
        ASSERT_GT(v.position.y, road - 0.5f) << "x " << v.position.x;
    }
    EXPECT_GT(edge, 500) << "the edge follows the road sample by sample";
    float furthestOut = 0.0f; // the most the ground 60 m out differs from the road's edge
    for (float x = 0.5f; x < 600.0f; x += 0.75f) {
        const float road = track.HeightAt(100 + x);
        for (const float z : {4 - half - 0.01f, 4 + half + 0.01f}) {
            ASSERT_LT(track.TopAt(100 + x, z), road) << "x " << x;
            ASSERT_GT(track.TopAt(100 + x, z), road - 0.5f) << "x " << x;
        }
        furthestOut = std::max(furthestOut, std::abs(track.TopAt(100 + x, 4 + half + 60) - road));
    }
    EXPECT_GT(furthestOut, 15.0f) << "out in the fields the ground leaves the crests";

    int stood = 0;
    for (Transform* chunk : Dressing(track)->GetTransform().Children())
        for (Transform* content : chunk->Children())
            for (Transform* copy : content->Children()) {
                if (copy->GetGameObject().Name() != "Block") continue;
                ++stood;
                // The footprint is the copy's centre and its parts' corners.
                float bottom = 1e9f, lowest = track.TopAt(copy->Position().x, copy->Position().z);
                for (MeshRenderer* r : copy->GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
                    const Bounds b = r->WorldBounds();
                    bottom = std::min(bottom, b.min.y);
                    for (const float x : {b.min.x, b.max.x})
                        for (const float z : {b.min.z, b.max.z}) {
                            lowest = std::min(lowest, track.TopAt(x, z));
                        }
                }
                ASSERT_LE(bottom, lowest + 1e-3f) << "no corner floats: " << copy->Position().x << ", " << copy->Position().z;
                ASSERT_GE(bottom, lowest - 1e-3f) << "nor sinks under its footprint";
            }
    EXPECT_GT(stood, 100);
}

TEST_F(TrackThemeTest, ABadThemeIsOneErrorNamingItAndThePlainTrack) {
    Write("settings/themes/Broken.json", R"({"seed": 1,)");
    Write("settings/themes/Wrong.json", R"({"bandEvery": 5000})");
    Write("settings/themes/Near.json", R"({"scenery": [{"distance": [4, 30]}]})");
    for (const char* theme : {"settings/themes/Missing.json", "settings/themes/Broken.json", "settings/themes/Wrong.json",
                              "settings/themes/Near.json"}) {
        SCOPED_TRACE(theme);
        test::LogCapture capture;
        ProceduralTrack& track = Track(std::string("Track ") + theme, theme);
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find(theme), std::string::npos) << capture.Errors()[0];
        EXPECT_EQ(Dressing(track), nullptr);
        EXPECT_TRUE(track.GetComponent<MeshRenderer>()->Enabled());
        EXPECT_GT(track.GetComponent<MeshCollider>()->TriangleCount(), 0) << "the track still rides";
    }
}

// Where each piece of scenery stands, how big and what colour.
struct Placed {
    glm::vec3 position, scale;
    Color color;
    bool operator==(const Placed&) const = default;
};

TEST_F(TrackThemeTest, SceneryKeepsClearOfTheRoadComesOutTheSameAndLeavesTheGameStreamAlone) {
    VeskMath::Seed(77);
    RandomStream expected = VeskMath::Stream();
    auto build = [&](const std::string& name) {
        ProceduralTrack& track = Track(name, kTheme);
        // The pieces' first frame: random appliers the builder ran must not draw again.
        Frames(1);
        std::vector<Placed> placed;
        for (MeshRenderer* r : Scenery(*Dressing(track)))
            placed.push_back({r->GetTransform().Position(), r->GetTransform().LossyScale(), r->material.color});
        scene().DestroyImmediate(track.GetGameObject());
        return placed;
    };
    const std::vector<Placed> first = build("First");
    EXPECT_EQ(VeskMath::Stream().NextUInt(), expected.NextUInt()) << "the game's stream draws on as before";

    // Near blocks every 12 m on both sides from -150 to 1000 m, far ones every 150 m.
    ASSERT_GT(first.size(), 150u);
    ProceduralTrack& track = Track("Checked", kTheme);
    for (MeshRenderer* r : Scenery(*Dressing(track))) {
        const Bounds b = r->WorldBounds();
        EXPECT_TRUE(b.min.z >= SceneryLayer::kClearance || b.max.z <= -SceneryLayer::kClearance)
            << r->Name() << " reaches z " << b.min.z << ".." << b.max.z;
    }
    // A sprite may turn to face the camera: it keeps clear whichever way it turns.
    const std::vector<SpriteRenderer*> signs = Dressing(track)->GetComponentsInChildren<SpriteRenderer>(true);
    EXPECT_GT(signs.size(), 40u);
    for (SpriteRenderer* sign : signs)
        EXPECT_GE(std::abs(sign->GetTransform().Position().z) - std::hypot(3.0f, 1.0f), SceneryLayer::kClearance - 1e-3f);
    scene().DestroyImmediate(track.GetGameObject());
    EXPECT_EQ(build("Second"), first);
}

TEST_F(TrackThemeTest, ChunksOfSceneryShowOnlyNearThePlayer) {
    GameObject& player = scene().CreateObject("Player");
    player.AddComponent<Player>();
    ProceduralTrack& track = Track("Track", kTheme, 1000.0f);
    GameObject& dressing = *Dressing(track);
    std::vector<SmartCulling*> chunks = dressing.GetComponentsInChildren<SmartCulling>();
    ASSERT_GE(chunks.size(), 10u);
    for (const float x : {0.0f, 700.0f}) {
        SCOPED_TRACE(x);
        player.GetTransform().SetPosition({x, 0, 0});
        UntilFrame(engine->GetTime().FrameCount() + SmartCulling::kTestEveryFrames);
        int shown = 0;
        for (SmartCulling* chunk : chunks) {
            const float d = chunk->GetTransform().Position().x - x;
            const bool near = d > -100.0f && d < 300.0f;
            shown += near;
            ASSERT_EQ(chunk->_culls.size(), 1u);
            EXPECT_EQ(chunk->_culls[0]->ActiveSelf(), near) << chunk->GetGameObject().Name();
        }
        EXPECT_EQ(shown, 4) << "four 100 m chunks in the window";
    }
    // The far landscape is never switched off.
    for (Transform* child : dressing.GetTransform().Children()) {
        if (child->GetGameObject().Name() == "Landscape") {
            EXPECT_TRUE(child->GetGameObject().ActiveSelf());
        }
    }
}

} // namespace
} // namespace vesk
