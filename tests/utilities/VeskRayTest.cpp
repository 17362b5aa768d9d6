/*
 * Casts rays from a transform against box walls in a physics scene, and checks both the static ray
 * helper and a component that casts by itself. The helper is tested with single rays, with rays
 * along the transform's forward axis and with fans that spread a number of rays evenly about world
 * up. The component casts during fixed steps, on frames picked by its delay setting, and keeps the
 * result for later queries. The fixture's eye stays at the origin, so a wall's position also gives
 * its direction and distance from the eye.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/physics/BoxCollider.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskRay.h"
#include "utilities/VeskRayComponent.h"

namespace vesk {
namespace {

// Counts the fixed steps of each frame.
class StepWatch : public Component {
public:
    // Stores the number of the frame rather than a count, so several steps in one frame leave the
    // same value.
    void FixedUpdate() override { steppedFrame = GetGameObject().GetScene().Services().GetTime().FrameCount(); }
    int64_t steppedFrame = 0;
};

class VeskRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
        physics = &engine->AddModule<PhysicsModule>();
        eye = &scene().CreateObject("Eye").GetTransform();
    }
    void TearDown() override {
        engine.reset();
    }
    Scene& scene() { return engine->ActiveScene(); }
    // A 1 m wall `distance` metres from the eye along `direction`, on `layer`.
    void Wall(const glm::vec3& direction, float distance, int layer = 0) {
        GameObject& o = scene().CreateObject("Wall");
        o.SetLayer(layer);
        // The distance is to the centre of the wall, so a ray along an axis meets its face half a
        // metre earlier.
        o.GetTransform().SetPosition(glm::normalize(direction) * distance);
        o.AddComponent<BoxCollider>();
    }

    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
    Transform* eye = nullptr;
};

TEST_F(VeskRayTest, SingleAndForwardRaysFromTheTransform) {
    Wall({0, 0, 1}, 5, 3);
    eye->SetPosition({0, 0, 0});
    auto hit = VeskRay::GetForwardHit(*eye, 10, LayerMask::Of(3));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(VeskRay::IsForwardHit(*eye, 10, LayerMask::Of(3)));
    EXPECT_FALSE(VeskRay::IsForwardHit(*eye, 4, LayerMask::Of(3))) << "too short";
    EXPECT_FALSE(VeskRay::GetForwardHit(*eye, 10, LayerMask::Of(4)).has_value()) << "other layers";

    eye->SetEulerAngles({0, 90, 0}); // forward is now +x
    EXPECT_FALSE(VeskRay::IsForwardHit(*eye, 10, LayerMask::Everything()));
    // IsHit takes a world direction, so the turned eye still finds the wall along +z.
    EXPECT_TRUE(VeskRay::IsHit(*eye, {0, 0, 1}, 10, LayerMask::Everything()));
    EXPECT_EQ(VeskRay::GetHit(*eye, {0, 0, 2}, 10, LayerMask::Everything())->collider->Name(), "Wall");
}

TEST_F(VeskRayTest, FanAnglesTurnTheNormalAboutWorldUp) {
    struct Case {
        int index, count;
        glm::vec3 direction;
    };
    // Ray i of n is turned by i × 360 / n degrees, from +z towards +x: 1 of 4 is 90 degrees, 7 of
    // 8 is 315, which points to -x and +z.
    for (const Case& c : {Case{0, 4, {0, 0, 1}}, Case{1, 4, {1, 0, 0}}, Case{2, 4, {0, 0, -1}}, Case{3, 4, {-1, 0, 0}},
                          Case{7, 8, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}}})
        EXPECT_LT(glm::length(VeskRay::FanDirection({0, 0, 1}, c.index, c.count) - c.direction), 1e-5f)
            << c.index << " of " << c.count;
}

TEST_F(VeskRayTest, AverageHitAngleIsThePlainMeanOfTheHitRays) {
    // Four rays at 0, 90, 180 and 270 degrees; only the one at 90 (towards +x) finds a wall.
    Wall({1, 0, 0}, 3);
    EXPECT_EQ(VeskRay::GetAverageHitAngle(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 4), 90.0f);
    const auto hits = VeskRay::GetHitAngular(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 4);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_TRUE(VeskRay::IsHitAngular(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 4));
}

TEST_F(VeskRayTest, AverageHasNoWrapAroundAndNoValueWithoutHits) {
    // Eight rays: walls at 0 and 315 degrees average to 157.5, not to 337.5.
    Wall(VeskRay::FanDirection({0, 0, 1}, 0, 8), 3);
    Wall(VeskRay::FanDirection({0, 0, 1}, 7, 8), 3);
    EXPECT_EQ(VeskRay::GetAverageHitAngle(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 8), 157.5f);
    const auto hits = VeskRay::GetHitAngular(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 8);
    ASSERT_EQ(hits.size(), 2u);
    // Ray 0 meets its wall at z 2.5 and ray 7 meets the edge of its wall at about z 1.62, so the
    // order of the results can be told from z.
    EXPECT_GT(hits[0].point.z, hits[1].point.z - 1e-3f) << "in ray order";
    EXPECT_LT(hits[1].point.x, 0);

    // 0 would be a real answer, the angle of the first ray, so no hit has to be an empty value.
    EXPECT_FALSE(VeskRay::GetAverageHitAngle(*eye, {0, 0, 1}, 5, LayerMask::Of(9), 8).has_value()) << "none, never 0";
    EXPECT_FALSE(VeskRay::IsHitAngular(*eye, {0, 0, 1}, 5, LayerMask::Of(9), 8));
    EXPECT_TRUE(VeskRay::GetHitAngular(*eye, {0, 0, 1}, 5, LayerMask::Everything(), 0).empty());
}

TEST_F(VeskRayTest, ComponentCastsOnTheFramesItsDelayAllows) {
    Wall({0, 0, 1}, 5);
    // Fixed steps need not fall in each frame, so the watch tells which frames had one and the
    // expectation is built from those.
    auto* watch = scene().CreateObject("Watch").AddComponent<StepWatch>();
    struct Case {
        float delay;
        bool (*expected)(int64_t frame);
    };
    // A negative delay casts at each step, 3 casts on frames whose number divides by 3, and 0
    // turns casting off.
    const Case cases[] = {
        {-1, [](int64_t) { return true; }},
        {3, [](int64_t f) { return f % 3 == 0; }},
        {0, [](int64_t) { return false; }},
    };
    for (const Case& c : cases) {
        GameObject& o = scene().CreateObject("Ray");
        auto* ray = o.AddComponent<VeskRayComponent>();
        ray->_distance = 10;
        ray->_layer = LayerMask::Everything();
        ray->_checkFramesDelay = c.delay;
        std::set<int64_t> cast, expected;
        for (int i = 0; i < 30; ++i) {
            ray->_is = false; // a cast in this frame sets it again
            watch->steppedFrame = 0;
            engine->Frame(1.0f / 60);
            const int64_t frame = engine->GetTime().FrameCount();
            if (ray->_is) cast.insert(frame);
            if (watch->steppedFrame == frame && c.expected(frame)) expected.insert(frame);
        }
        EXPECT_EQ(cast, expected) << "delay " << c.delay;
        // Guards against two empty sets comparing equal when casts were expected.
        EXPECT_EQ(expected.empty(), c.delay == 0) << "delay " << c.delay;
        EXPECT_EQ(ray->Hit().has_value(), c.delay != 0);
        if (c.delay != 0) {
            EXPECT_EQ(ray->Hit()->collider->Name(), "Wall");
        }
        DestroyImmediate(o);
    }
}

TEST_F(VeskRayTest, ComponentLoadsFromSceneFilesAsVeskRay) {
    Wall({0, 0, 1}, 5, 6);
    const auto doc = nlohmann::json::parse(R"({"name": "Scout", "components": [
        {"type": "VeskRay", "_layer": [6], "_distance": 8, "_checkFramesDelay": 2}]})");
    GameObject& scout = SceneFile::ReadPrefab(doc, scene(), "Scout.json", &engine->Assets());
    auto* ray = scout.GetComponent<VeskRayComponent>();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->TypeLabel(), "VeskRay");
    EXPECT_EQ(ray->_layer, LayerMask::Of(6));
    EXPECT_EQ(ray->_distance, 8.0f);
    EXPECT_EQ(ray->_checkFramesDelay, 2.0f);
    EXPECT_EQ(VeskRayComponent()._checkFramesDelay, -1.0f) << "every step unless told otherwise";
    // Ten frames are enough for a step on an even frame, as the delay of 2 asks; the wall's face
    // at 4.5 is within the length of 8.
    engine->RunFrames(10);
    EXPECT_TRUE(ray->IsHit());
}

} // namespace
} // namespace vesk
