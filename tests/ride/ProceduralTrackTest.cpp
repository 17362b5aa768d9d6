/*
 * Checks a procedural track from three sides: the heights it makes up itself, the mesh and
 * collider built over given heights, and the refusal of a bad setting. Each test gets a new engine
 * with a physics module. Tracks are set up on an inactive object and then switched on, because the
 * build uses the settings it finds at activation. After that the tests read heights and slopes
 * from the component and cast rays at the built surface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "ride/ProceduralTrack.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

class ProceduralTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughRide();
        engine = test::MakeEngine();
        physics = &engine->AddModule<PhysicsModule>();
    }
    void TearDown() override {
        engine.reset();
    }
    // An empty profile leaves the track to generate its own heights. Layer 6 must match the mask
    // the raycasts use.
    ProceduralTrack& MakeTrack(const std::vector<float>& profile = {}) {
        GameObject& o = engine->ActiveScene().CreateObject("Track");
        o.SetActive(false);
        o.SetLayer(6);
        auto* track = o.AddComponent<ProceduralTrack>();
        track->_profile = profile;
        o.SetActive(true);
        return *track;
    }
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

TEST_F(ProceduralTrackTest, GeneratedProfileDescendsWithCrests) {
    ProceduralTrack& track = MakeTrack();
    const auto& h = track.Heights();
    ASSERT_EQ(h.size(), 301u); // 600 m in 2 m steps
    EXPECT_GT(h.front(), h.back()) << "the track runs downhill overall";
    // Crests: local maxima between the first hill and the end, one per hill length.
    int crests = 0;
    // Strict on the left and loose on the right, so a level top of two equal samples counts once.
    for (size_t i = 1; i + 1 < h.size(); ++i)
        if (h[i] > h[i - 1] && h[i] >= h[i + 1]) ++crests;
    EXPECT_GE(crests, 7);
    EXPECT_NEAR(track.SlopeAt(10), -0.18f, 1e-4) << "the run-in is a plain descent";
    EXPECT_EQ(track.EndX(), 600.0f);
}

TEST_F(ProceduralTrackTest, SurfaceIsDrawnAndSolidAcrossTheLanes) {
    ProceduralTrack& track = MakeTrack({10, 8, 6, 4});
    auto* renderer = track.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, MeshShape::Track);
    ASSERT_NE(track.GetComponent<MeshCollider>(), nullptr);
    EXPECT_GT(track.GetComponent<MeshCollider>()->TriangleCount(), 0);
    engine->RunFrames(2);
    for (float z : {-11.0f, 0.0f, 11.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(engine->ActiveScene(), {3, 50, z}, {0, -1, 0}, 100, LayerMask::Of(6), hit)) << z;
        EXPECT_NEAR(hit.point.y, track.HeightAt(3), 1e-3) << z;
        // The surface falls 1 m per metre: its normal leans 45 degrees towards +x.
        EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3);
        EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3);
    }
    // Samples sit 2 m apart, so x = 3 lies halfway between 8 at x = 2 and 6 at x = 4. The slope at
    // x = 1 is (8 - 10) / 2 = -1.
    EXPECT_FLOAT_EQ(track.HeightAt(3), 7);
    EXPECT_FLOAT_EQ(track.HeightAt(-5), 10) << "clamped before the start";
    EXPECT_FLOAT_EQ(track.SlopeAt(1), -1);
}

TEST_F(ProceduralTrackTest, BadSettingsAreReportedAndBuildNothing) {
    test::LogCapture log;
    GameObject& o = engine->ActiveScene().CreateObject("Broken");
    o.SetActive(false);
    o.AddComponent<ProceduralTrack>()->_step = 0;
    o.SetActive(true);
    ASSERT_EQ(log.Errors().size(), 1u);
    // A successful build adds the collider, so its absence shows that the track gave up before
    // building.
    EXPECT_EQ(o.GetComponent<MeshCollider>(), nullptr);
}

} // namespace
} // namespace vesk
