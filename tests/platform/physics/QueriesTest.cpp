#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

class QueriesTest : public test::PhysicsFixture {};

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

TEST_F(QueriesTest, RaycastReportsPointNormalDistanceAndCollider) {
    BoxCollider& ground = Ground();
    Rigidbody& crate = BoxBody("Crate", {5, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {2, 5, 3}, {0, -2, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.point, {2, 0, 3}), 1e-3f);
    EXPECT_LT(Distance(hit.normal, {0, 1, 0}), 1e-4f);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), &ground);
    EXPECT_FALSE(hit.rigidbody) << "the ground is static";

    ASSERT_TRUE(Physics::Raycast(scene(), {0, 0.5f, 0}, {1, 0, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_LT(Distance(hit.normal, {-1, 0, 0}), 1e-4f);
    EXPECT_EQ(hit.rigidbody.Get(), &crate);
    EXPECT_EQ(hit.collider.Get(), crate.GetComponent<BoxCollider>());

    EXPECT_FALSE(Physics::Raycast(scene(), {2, 5, 3}, {0, -1, 0}, 4.9f)) << "out of reach";
    EXPECT_TRUE(Physics::Raycast(scene(), {2, 5, 3}, {0, -1, 0}, Physics::kInfinity));
}

TEST_F(QueriesTest, UnusableRaysHitNothing) {
    Ground();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}, 0));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}, -3));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {nan, -1, 0}));
    EXPECT_FALSE(Physics::Raycast(scene(), {nan, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::RaycastAll(scene(), {0, 5, 0}, {0, 0, 0}).empty());
}

TEST_F(QueriesTest, LayerMasksPickWhatTheRaySees) {
    StaticBox("Near", {0, 0, 2}, glm::vec3(1), 9);
    StaticBox("Far", {0, 0, 6}, glm::vec3(1), 8);
    struct Case {
        LayerMask mask;
        const char* expected; // nullptr: no hit
    };
    for (const Case& c : {Case{LayerMask::Everything(), "Near"}, Case{LayerMask::Of(8), "Far"}, Case{LayerMask::Of(9), "Near"},
                          Case{LayerMask(LayerMask::Of(8).value | LayerMask::Of(9).value), "Near"}, Case{LayerMask::Of(3), nullptr},
                          Case{LayerMask(), nullptr}}) {
        RaycastHit hit;
        const bool any = Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 100, c.mask, hit);
        ASSERT_EQ(any, c.expected != nullptr) << c.mask.value;
        if (any) {
            EXPECT_EQ(hit.collider->Name(), c.expected) << c.mask.value;
        }
    }
}

TEST_F(QueriesTest, TriggersAreHitUnlessIgnored) {
    Ground();
    StaticBox("Zone", {0, 2, 0}, glm::vec3(2), 0).SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider->Name(), "Zone");
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 100, LayerMask::Everything(), hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    EXPECT_EQ(Physics::OverlapBox(scene(), {0, 2, 0}, glm::vec3(0.1f), glm::quat(1, 0, 0, 0), LayerMask::Everything(),
                                  QueryTriggers::Ignore)
                  .size(),
              0u);
}

TEST_F(QueriesTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    StaticBox("C", {0, 0, 9}, glm::vec3(1));
    StaticBox("A", {0, 0, 3}, glm::vec3(1));
    StaticBox("B", {0, 0, 6}, glm::vec3(1));
    GameObject& ribbon = scene().CreateObject("Ribbon");
    const glm::vec3 quad[] = {{-1, -1, 12}, {1, -1, 12}, {1, 1, 12}, {-1, 1, 12}};
    const int both[] = {0, 1, 2, 0, 2, 3};
    ribbon.AddComponent<MeshCollider>()->SetMesh(quad, both);
    const auto hits = Physics::RaycastAll(scene(), {0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"A", "B", "C", "Ribbon"};
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider->Name(), order[i]);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 12, 1e-3f);
}

TEST_F(QueriesTest, MeshTrianglesAreHitFromBothSidesWithTheNormalFacingTheRay) {
    GameObject& o = scene().CreateObject("Track");
    o.GetTransform().SetPosition({0, 1, 0});
    const glm::vec3 strip[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    auto* mesh = o.AddComponent<MeshCollider>();
    mesh->SetMesh(strip, tris);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {1, 4, 1}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.point, {1, 1, 1}), 1e-4f);
    EXPECT_LT(Distance(hit.normal, {0, 1, 0}), 1e-4f);
    ASSERT_TRUE(Physics::Raycast(scene(), {1, -4, 1}, {0, 1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.normal, {0, -1, 0}), 1e-4f);
    EXPECT_EQ(hit.collider.Get(), mesh);

    const int bad[] = {0, 1, 7};
    EXPECT_THROW(mesh->SetMesh(strip, bad), Error);
    const int partial[] = {0, 1};
    EXPECT_THROW(mesh->SetMesh(strip, partial), Error);
    EXPECT_EQ(mesh->TriangleCount(), 2) << "a refused mesh leaves the old one";
}

TEST_F(QueriesTest, OverlapBoxFindsTouchingCollidersInJoinOrder) {
    Ground();
    StaticBox("Left", {-2, 0.5f, 0}, glm::vec3(1), 4);
    BoxBody("Right", {2, 0.5f, 0});
    StaticBox("Away", {0, 0.5f, 8}, glm::vec3(1));
    // From 5 cm below the ground's top up into both boxes.
    auto found = Physics::OverlapBox(scene(), {0, 0.4f, 0}, {2.2f, 0.45f, 0.4f});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->Name(), "Ground");
    EXPECT_EQ(found[1]->Name(), "Left");
    EXPECT_EQ(found[2]->Name(), "Right");

    found = Physics::OverlapBox(scene(), {0, 0.4f, 0}, {2.2f, 0.45f, 0.4f}, glm::quat(1, 0, 0, 0), LayerMask::Of(4));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), "Left");

    // Turned a quarter about y, the long box points at "Away" instead.
    found = Physics::OverlapBox(scene(), {0, 0.5f, 4}, {4.5f, 0.4f, 0.4f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), "Away");
}

TEST_F(QueriesTest, MovedStaticCollidersShowAfterSyncOrAStep) {
    BoxCollider& wall = StaticBox("Wall", {0, 0, 5}, glm::vec3(1));
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "a new collider is there at once";
    wall.GetTransform().SetPosition({0, 0, 50});
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "queries see the last synced placement";
    Physics::SyncTransforms(scene());
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10));
    wall.GetTransform().SetPosition({0, 0, 5});
    Step();
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10));
    wall.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "a switched-off collider is gone";
}

TEST_F(QueriesTest, ScaledObjectsScaleTheirColliders) {
    BoxCollider& box = StaticBox("Box", {0, 0, 5}, glm::vec3(1));
    box.GetTransform().SetLocalScale({1, 1, 4});
    box.SetCenter({0, 0, -0.25f}); // a local offset is scaled too: 1 m towards the origin
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 5 - 1 - 2, 1e-3f);
}

} // namespace
} // namespace vesk

namespace vesk::test {

// Long slabs (a track piece 2000 units long) must be hit exactly wherever the ray falls, on a
// static collider and on a body's collider alike, tilted or not.
TEST_F(QueriesTest, LongBoxesAreHitExactlyEverywhere) {
    BoxCollider& slab = StaticBox("Slab", {0, -0.5f, 0}, {2000, 1, 30});
    Rigidbody& raft = BoxBody("Raft", {0, -20.5f, 200}, {2000, 1, 30});
    raft.SetIsKinematic(true);
    Step();
    for (const float x : {-990.0f, -400.0f, -1.0f, 0.0f, 0.3f, 250.0f, 999.0f}) {
        for (const float z : {-14.0f, 0.0f, 7.5f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(scene(), {x, 0.8f, z}, {0, -1, 0}, 1.2f, LayerMask::Everything(), hit)) << x << "," << z;
            EXPECT_NEAR(hit.distance, 0.8f, 1e-4f) << x << "," << z;
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
            EXPECT_EQ(hit.collider.Get(), &slab);
            ASSERT_TRUE(Physics::Raycast(scene(), {x, -19.5f, z + 200}, {0, -1, 0}, 1.2f, LayerMask::Everything(), hit)) << x;
            EXPECT_NEAR(hit.distance, 0.5f, 1e-4f) << x << "," << z;
        }
    }
    slab.GetTransform().SetEulerAngles({0, 0, 10});
    Step();
    RaycastHit hit;
    const float x = 300.0f;
    const float top = std::tan(glm::radians(10.0f)) * x + 0.5f / std::cos(glm::radians(10.0f)) - 0.5f;
    ASSERT_TRUE(Physics::Raycast(scene(), {x, top + 1, 0}, {0, -1, 0}, 2, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 1.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.x, -std::sin(glm::radians(10.0f)), 1e-4f);
}

} // namespace vesk::test
