/*
 * Exercises MeshRenderer inside a real engine: which renderers share a mesh, where the world
 * bounds end up, and what bad parameters lead to. The fixture makes a new engine per test, and
 * Make adds a configured renderer to its active scene. Tests alter public fields before they first
 * ask for the mesh or bounds, or call RebuildMesh after a later change. The last test loads a
 * whole scene and looks up its render components by object name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Holds one engine per test, so objects and meshes made in one test do not carry over in its scene
// to the next.
class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again for every test in the process, so registering the same types repeatedly has
        // to be harmless. It comes before the engine so that the types are known when the first
        // scene is used.
        RegisterPlatformTypes();
        engine = test::MakeEngine();
    }

    // Returns a reference to a component living in the engine's active scene. The mesh is not
    // asked for here, which leaves the caller free to change more fields first. Every object is
    // named 'Thing', and the error test looks for that name in the log.
    MeshRenderer& Make(MeshShape shape, glm::vec3 size = glm::vec3(1.0f)) {
        auto& r = *engine->ActiveScene().CreateObject("Thing").AddComponent<MeshRenderer>();
        r.shape = shape;
        r.size = size;
        return r;
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(MeshRendererTest, ScalableShapesShareOneUnitMesh) {
    MeshRenderer& small = Make(MeshShape::Box, {1, 1, 1});
    MeshRenderer& tall = Make(MeshShape::Box, {2, 5, 1});
    // Compares mesh addresses, not contents: boxes of different sizes must get the very same mesh,
    // so size has to be applied outside the vertex data.
    EXPECT_EQ(small.GetMesh(), tall.GetMesh());
    EXPECT_NE(small.GetMesh(), Make(MeshShape::Sphere).GetMesh());
    // Capsules share only with the same proportions; tracks never share.
    MeshRenderer& a = Make(MeshShape::Capsule);
    MeshRenderer& b = Make(MeshShape::Capsule);
    MeshRenderer& c = Make(MeshShape::Capsule);
    // Set before the first GetMesh call on c, so its mesh is looked up with the new proportions.
    c.height = 3.0f;
    EXPECT_EQ(a.GetMesh(), b.GetMesh());
    EXPECT_NE(a.GetMesh(), c.GetMesh());
}

TEST_F(MeshRendererTest, WorldBoundsFollowTransformAndSize) {
    MeshRenderer& box = Make(MeshShape::Box, {2, 4, 6});
    box.GetTransform().SetPosition({10, 0, -5});
    box.GetTransform().SetLocalScale({2, 1, 1});
    const Bounds b = box.WorldBounds();
    // Half the size is (1, 2, 3) and the x scale doubles the first to 2. Around (10, 0, -5) that
    // gives x 8 to 12, y -2 to 2 and z -8 to -2.
    EXPECT_EQ(b.min, glm::vec3(8, -2, -8));
    EXPECT_EQ(b.max, glm::vec3(12, 2, -2));
    // A quarter turn about y swaps the x and z extents.
    box.GetTransform().SetLocalScale({1, 1, 1});
    box.GetTransform().SetEulerAngles({0, 90, 0});
    const Bounds turned = box.WorldBounds();
    // The size (2, 4, 6) becomes 6 along x and 2 along z. The tolerance is needed because a 90
    // degree rotation is not exact in floats.
    EXPECT_NEAR(turned.Size().x, 6.0f, 1e-4f);
    EXPECT_NEAR(turned.Size().z, 2.0f, 1e-4f);

    MeshRenderer& track = Make(MeshShape::Track);
    track.profile = {3, 2, 0};
    track.profileStep = 5.0f;
    track.trackWidth = 4.0f;
    const Bounds t = track.WorldBounds();
    // Three heights 5 apart end at x = 10, y spans the profile's 0 to 3, and the width of 4 is
    // centred on z.
    EXPECT_EQ(t.min, glm::vec3(0, 0, -2));
    EXPECT_EQ(t.max, glm::vec3(10, 3, 2));
    // Changing the profile at run time takes effect once rebuilt.
    track.profile = {0, 0, 0, 0};
    track.RebuildMesh();
    // Four heights have three gaps, so the track now ends at 3 * 5 = 15, and the flat profile
    // brings the top down to 0.
    EXPECT_EQ(track.WorldBounds().max, glm::vec3(15, 0, 2));
}

TEST_F(MeshRendererTest, BadShapeParametersDrawNothingAndSaySo) {
    test::LogCapture log;
    const struct {
        MeshShape shape;
        // Breaks one setting of an otherwise default renderer. It runs between Make and the first
        // GetMesh, so the bad value is met on the first build.
        std::function<void(MeshRenderer&)> spoil;
        const char* error;
    } cases[] = {
        {MeshShape::Box, [](MeshRenderer& r) { r.size = {1, -1, 1}; }, "size must be finite and above 0 on every axis"},
        {MeshShape::Plane, [](MeshRenderer& r) { r.size = {0, 1, 1}; }, "size must be finite and above 0 along x and z"},
        {MeshShape::Sphere, [](MeshRenderer& r) { r.segments = 2; }, "segments must be 3 or more (got 2)"},
        {MeshShape::Capsule, [](MeshRenderer& r) { r.segments = 20000; }, "segments must be 256 or fewer (got 20000)"},
        {MeshShape::Capsule, [](MeshRenderer& r) { r.radius = 2.0f; }, "height must be at least twice the radius"},
        {MeshShape::Track, [](MeshRenderer& r) { r.profile = {1}; }, "the number of heights must be 2 or more (got 1)"},
    };
    for (const auto& c : cases) {
        MeshRenderer& r = Make(c.shape);
        c.spoil(r);
        // Failure shows as a null mesh, not as an exception, so a caller has to test the result
        // before using it.
        EXPECT_EQ(r.GetMesh(), nullptr);
        EXPECT_EQ(r.GetMesh(), nullptr); // reported once, not on every frame
        EXPECT_TRUE(log.Contains(std::string("MeshRenderer on 'Thing': ")));
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
    }
    // Twelve GetMesh calls on six broken renderers leave six errors. The count is taken before the
    // valid plane below is made.
    EXPECT_EQ(log.Errors().size(), 6u);
    // A plane has no height: a zero y is fine.
    EXPECT_NE(Make(MeshShape::Plane, {4, 0, 4}).GetMesh(), nullptr);
}

TEST_F(MeshRendererTest, ShowcaseSceneLoadsEveryRenderComponent) {
    test::LogCapture log;
    engine->Scenes().LoadSceneNow("Showcase");
    // Gives the scene's components time to run, as the particle count below depends on emission
    // having happened.
    engine->RunFrames(10);
    // Fetched after the load, because the active scene is a different one from then on.
    Scene& scene = engine->ActiveScene();
    ASSERT_NE(Camera::Main(scene), nullptr);
    EXPECT_EQ(Camera::Main(scene)->Name(), "Main Camera");
    EXPECT_FLOAT_EQ(Camera::Main(scene)->fieldOfView, 55.0f);
    EXPECT_NE(Light::Main(scene), nullptr);
    ASSERT_NE(RenderEnvironment::Main(scene), nullptr);
    EXPECT_TRUE(RenderEnvironment::Main(scene)->fog);
    MeshRenderer* track = scene.Find("Track")->GetComponent<MeshRenderer>();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->shape, MeshShape::Track);
    EXPECT_EQ(track->material.texture, "textures/Checker.png");
    ASSERT_NE(track->GetMesh(), nullptr);
    ParticleSystem* fountain = scene.Find("Fountain")->GetComponent<ParticleSystem>();
    ASSERT_NE(fountain, nullptr);
    ASSERT_EQ(fountain->bursts.size(), 1u);
    // The ten frames must leave more than 25 particles alive, so changes to the fountain's burst,
    // rate or lifetime in the scene can break this.
    EXPECT_GT(fountain->ParticleCount(), 25);
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) EXPECT_NE(r->GetMesh(), nullptr) << r->Name();
    // The message is evaluated just when the check fails, which is when the list has a first entry
    // to show.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
} // namespace vesk
