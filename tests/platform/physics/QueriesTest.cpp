/*
 * Rays and boxes are sent into small scenes whose distances can be worked out by hand, and the
 * tests check what is found, in what order and where. The first fixture adds nothing to the shared
 * physics one. The second builds a rider of several parts over a track and also reads the world's
 * counter of narrow phase tests, so it can show which objects a query skipped and not just what it
 * returned. Most queries run without a step, relying on new colliders being visible at once; a
 * moved transform needs a sync or a step first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "platform/physics/CapsuleCollider.h"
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
    // The direction has length 2, yet the distance must come out as 5: it is measured in world
    // units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(scene(), {2, 5, 3}, {0, -2, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.point, {2, 0, 3}), 1e-3f);
    EXPECT_LT(Distance(hit.normal, {0, 1, 0}), 1e-4f);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), &ground);
    EXPECT_FALSE(hit.rigidbody) << "the ground is static";

    // The ray runs level, half a unit above the ground, and meets the crate's near face at 5 - 0.5
    // = 4.5.
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 0.5f, 0}, {1, 0, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_LT(Distance(hit.normal, {-1, 0, 0}), 1e-4f);
    EXPECT_EQ(hit.rigidbody.Get(), &crate);
    EXPECT_EQ(hit.collider.Get(), crate.GetComponent<BoxCollider>());

    // The ground is 5 away, so a reach of 4.9 ends 0.1 above it.
    EXPECT_FALSE(Physics::Raycast(scene(), {2, 5, 3}, {0, -1, 0}, 4.9f)) << "out of reach";
    EXPECT_TRUE(Physics::Raycast(scene(), {2, 5, 3}, {0, -1, 0}, Physics::kInfinity));
}

TEST_F(QueriesTest, UnusableRaysHitNothing) {
    Ground();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The ground lies right below the origin, so each ray would hit if its bad value were a good
    // one. That makes a miss proof of the refusal.
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}, 0));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}, -3));
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {nan, -1, 0}));
    EXPECT_FALSE(Physics::Raycast(scene(), {nan, 5, 0}, {0, -1, 0}));
    // The list form has to turn down a direction of length zero in the same way, with an empty
    // result.
    EXPECT_TRUE(Physics::RaycastAll(scene(), {0, 5, 0}, {0, 0, 0}).empty());
}

TEST_F(QueriesTest, LayerMasksPickWhatTheRaySees) {
    // Both boxes lie on the one ray along z, with layer 9 in front of layer 8, so a mask decides
    // whether the ray stops at the first or goes on to the second.
    StaticBox("Near", {0, 0, 2}, glm::vec3(1), 9);
    StaticBox("Far", {0, 0, 6}, glm::vec3(1), 8);
    struct Case {
        LayerMask mask;
        const char* expected; // nullptr: no hit
    };
    // With both layers in the mask the nearer box wins. A layer nobody uses gives no hit, and
    // neither does a default mask, which selects no layer at all.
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
    // The zone spans y from 1 to 3 above the ground at 0. The ray from above therefore meets the
    // trigger first, and must pass through it when triggers are ignored.
    StaticBox("Zone", {0, 2, 0}, glm::vec3(2), 0).SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider->Name(), "Zone");
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 100, LayerMask::Everything(), hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    // This small box lies wholly inside the zone and well above the ground, so the trigger is the
    // one thing it could find.
    EXPECT_EQ(Physics::OverlapBox(scene(), {0, 2, 0}, glm::vec3(0.1f), glm::quat(1, 0, 0, 0), LayerMask::Everything(),
                                  QueryTriggers::Ignore)
                  .size(),
              0u);
}

TEST_F(QueriesTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    // Made in the order C, A, B, so a result in order of creation would not pass for one sorted by
    // distance.
    StaticBox("C", {0, 0, 9}, glm::vec3(1));
    StaticBox("A", {0, 0, 3}, glm::vec3(1));
    StaticBox("B", {0, 0, 6}, glm::vec3(1));
    GameObject& ribbon = scene().CreateObject("Ribbon");
    const glm::vec3 quad[] = {{-1, -1, 12}, {1, -1, 12}, {1, 1, 12}, {-1, 1, 12}};
    // The two triangles share the diagonal from (-1, -1) to (1, 1), and the ray passes through its
    // middle. Both can be touched there, but the collider may appear in the list once.
    const int both[] = {0, 1, 2, 0, 2, 3};
    ribbon.AddComponent<MeshCollider>()->SetMesh(quad, both);
    const auto hits = Physics::RaycastAll(scene(), {0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"A", "B", "C", "Ribbon"};
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider->Name(), order[i]);
    // Box A is centred at 3 with half a size of 0.5, so its face is at 2.5. The ribbon is flat and
    // sits at 12 exactly.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 12, 1e-3f);
}

TEST_F(QueriesTest, MeshTrianglesAreHitFromBothSidesWithTheNormalFacingTheRay) {
    GameObject& o = scene().CreateObject("Track");
    // The strip's vertices have y = 0 and the object is lifted by 1, so a hit at y = 1 shows that
    // the mesh follows its transform.
    o.GetTransform().SetPosition({0, 1, 0});
    const glm::vec3 strip[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    auto* mesh = o.AddComponent<MeshCollider>();
    mesh->SetMesh(strip, tris);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {1, 4, 1}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.point, {1, 1, 1}), 1e-4f);
    EXPECT_LT(Distance(hit.normal, {0, 1, 0}), 1e-4f);
    // The same triangles from below: the hit still counts, and the normal now points down, against
    // the ray.
    ASSERT_TRUE(Physics::Raycast(scene(), {1, -4, 1}, {0, 1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_LT(Distance(hit.normal, {0, -1, 0}), 1e-4f);
    EXPECT_EQ(hit.collider.Get(), mesh);

    // Index 7 is beyond the four vertices. The second list has two indices, which do not make a
    // whole triangle.
    const int bad[] = {0, 1, 7};
    EXPECT_THROW(mesh->SetMesh(strip, bad), Error);
    const int partial[] = {0, 1};
    EXPECT_THROW(mesh->SetMesh(strip, partial), Error);
    // The indices must be checked before anything is replaced, or a refused call would lose the
    // two triangles set earlier.
    EXPECT_EQ(mesh->TriangleCount(), 2) << "a refused mesh leaves the old one";
}

TEST_F(QueriesTest, OverlapBoxFindsTouchingCollidersInJoinOrder) {
    Ground();
    StaticBox("Left", {-2, 0.5f, 0}, glm::vec3(1), 4);
    BoxBody("Right", {2, 0.5f, 0});
    StaticBox("Away", {0, 0.5f, 8}, glm::vec3(1));
    // From 5 cm below the ground's top up into both boxes.
    auto found = Physics::OverlapBox(scene(), {0, 0.4f, 0}, {2.2f, 0.45f, 0.4f});
    // The second vector holds half extents, so the box spans x from -2.2 to 2.2 and y from -0.05
    // to 0.85. It reaches past the inner faces of Left and Right at -1.5 and 1.5, while Away
    // starts at z = 7.5, far beyond 0.4.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->Name(), "Ground");
    EXPECT_EQ(found[1]->Name(), "Left");
    EXPECT_EQ(found[2]->Name(), "Right");

    found = Physics::OverlapBox(scene(), {0, 0.4f, 0}, {2.2f, 0.45f, 0.4f}, glm::quat(1, 0, 0, 0), LayerMask::Of(4));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), "Left");

    // Turned a quarter about y, the long box points at "Away" instead.
    found = Physics::OverlapBox(scene(), {0, 0.5f, 4}, {4.5f, 0.4f, 0.4f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Turned, the half length of 4.5 runs along z from -0.5 to 8.5 and reaches into Away. Unturned
    // it would lie along x at z = 4 and touch nothing. Its underside is at y = 0.1, clear of the
    // ground.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), "Away");
}

TEST_F(QueriesTest, MovedStaticCollidersShowAfterSyncOrAStep) {
    BoxCollider& wall = StaticBox("Wall", {0, 0, 5}, glm::vec3(1));
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "a new collider is there at once";
    // Only the transform changes here; the world keeps the old placement, so the next ray still
    // hits at z = 5.
    wall.GetTransform().SetPosition({0, 0, 50});
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "queries see the last synced placement";
    Physics::SyncTransforms(scene());
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10));
    wall.GetTransform().SetPosition({0, 0, 5});
    Step();
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10));
    // Switching a collider off acts at once, unlike a move: the ray follows with no sync or step
    // between.
    wall.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10)) << "a switched-off collider is gone";
}

TEST_F(QueriesTest, ScaledObjectsScaleTheirColliders) {
    BoxCollider& box = StaticBox("Box", {0, 0, 5}, glm::vec3(1));
    box.GetTransform().SetLocalScale({1, 1, 4});
    // No sync or step runs after the scale was set, so the expected distance relies on this call
    // bringing in the new scale along with the offset. The scaled box has a half length of 2
    // around z = 4, which puts its near face at 2.
    box.SetCenter({0, 0, -0.25f}); // a local offset is scaled too: 1 m towards the origin
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 5 - 1 - 2, 1e-3f);
}

// A rider over a track on layer 8: a body on layer 9 whose capsule (y 0.65..1.35) and a limb on
// layer 10 (a sphere, top at y 1.8) share its compound, and a trigger box on layer 9 (y 1.95..2.45).
class RiderQueriesTest : public QueriesTest {
protected:
    // Makes three objects for the queries to test: the ground, the rider's compound of capsule and
    // limb, and the sensor, which as a trigger stands apart. The counts in the tests below build
    // on these three.
    void SetUp() override {
        QueriesTest::SetUp();
        Ground(8);
        GameObject& rider = scene().CreateObject("Rider");
        rider.SetLayer(9);
        rider.GetTransform().SetPosition({0, 1, 0});
        auto* capsule = rider.AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(2.7f);
        capsule->SetDirection(CapsuleDirection::Z);
        // Kinematic, so gravity would not pull the rider away from the heights the tests count on.
        // The body exists before the limb is attached, and the limb's collider joins it through
        // the parent.
        rider.AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sphere = Part(rider, "Limb", {0, 1.6f, 0}, 10).AddComponent<SphereCollider>();
        sphere->SetRadius(0.2f);
        limb = sphere;
        GameObject& sensor = Part(rider, "Sensor", {0, 2.2f, 0}, 9);
        auto* box = sensor.AddComponent<BoxCollider>();
        box->SetSize(glm::vec3(0.5f));
        box->SetIsTrigger(true);
    }
    // The position is set after the parent, so it is a world position and not an offset from the
    // rider. Callers add the collider afterwards, when the object already has its layer, parent
    // and place.
    GameObject& Part(GameObject& parent, const char* name, const glm::vec3& position, int layer) {
        GameObject& o = scene().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetParent(&parent.GetTransform());
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The nearest hit's name ("" for none) and how many objects the ray was tested against.
    using Seen = std::pair<std::string, uint64_t>;
    Seen Cast(const glm::vec3& origin, LayerMask mask, QueryTriggers triggers) {
        // The counter keeps running from query to query, so the cost of one ray is the difference
        // across the call.
        const uint64_t before = world().QueryNarrowPhaseTests();
        RaycastHit hit;
        const bool any = Physics::Raycast(scene(), origin, {0, -1, 0}, 10, mask, hit, triggers);
        return {any ? hit.collider->Name() : "", world().QueryNarrowPhaseTests() - before};
    }
    Collider* limb = nullptr;
};

// Joins the layers' bits into one mask. An empty list gives the default mask, which selects
// nothing.
LayerMask Layers(std::initializer_list<int> layers) {
    LayerMask m;
    for (const int l : layers) m.value |= LayerMask::Of(l).value;
    return m;
}

TEST_F(RiderQueriesTest, RaysTestOnlyBodiesWithAPartTheyMayHit) {
    struct Case {
        glm::vec3 origin;
        LayerMask mask;
        QueryTriggers triggers;
        const char* nearest;
        uint64_t tested;
    };
    // The first origin is above all parts of the rider. The second is inside the capsule, which
    // spans 0.65 to 1.35, to show that starting within a skipped body changes nothing.
    const glm::vec3 above{0, 3, 0}, inside{0, 1.1f, 0};
    // The last number counts objects tested, not parts. Layer 9 with triggers included gives 2,
    // the compound and the sensor, and the sensor's top at 2.45 is nearest. With triggers ignored
    // it gives 1, and the ray passes the limb on layer 10 to reach the capsule. An unused layer
    // must cost no test at all.
    for (const Case& c : {Case{above, Layers({8}), QueryTriggers::Ignore, "Ground", 1},
                          Case{inside, Layers({8}), QueryTriggers::Ignore, "Ground", 1},
                          Case{above, Layers({8}), QueryTriggers::Include, "Ground", 1},
                          Case{above, Layers({9}), QueryTriggers::Ignore, "Rider", 1},
                          Case{above, Layers({9}), QueryTriggers::Include, "Sensor", 2},
                          Case{above, Layers({10}), QueryTriggers::Ignore, "Limb", 1},
                          Case{above, Layers({8, 10}), QueryTriggers::Ignore, "Limb", 2},
                          Case{above, LayerMask::Everything(), QueryTriggers::Include, "Sensor", 3},
                          Case{above, Layers({3}), QueryTriggers::Include, "", 0}}) {
        const auto [nearest, tested] = Cast(c.origin, c.mask, c.triggers);
        EXPECT_EQ(nearest, c.nearest) << c.mask.value << " from y " << c.origin.y;
        EXPECT_EQ(tested, c.tested) << c.mask.value << " from y " << c.origin.y;
    }

    // The ground below the rider is met where it is, from inside the capsule as from above it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 1.1f, 0}, {0, -1, 0}, 10, Layers({8}), hit, QueryTriggers::Ignore));
    EXPECT_NEAR(hit.distance, 1.1f, 1e-4f);
    EXPECT_LT(Distance(hit.normal, {0, 1, 0}), 1e-5f);

    const uint64_t before = world().QueryNarrowPhaseTests();
    const auto all = Physics::RaycastAll(scene(), {0, 3, 0}, {0, -1, 0}, 10, Layers({8, 10}), QueryTriggers::Ignore);
    // The limb's top at 1.8 is 1.2 below the origin. The capsule shares the limb's compound and is
    // crossed by the ray, but its layer 9 is not in the mask, so it may not be listed.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider.Get(), limb);
    EXPECT_NEAR(all[0].distance, 1.2f, 1e-3f);
    EXPECT_EQ(all[1].collider->Name(), "Ground");
    EXPECT_EQ(world().QueryNarrowPhaseTests() - before, 2u);
}

TEST_F(RiderQueriesTest, OverlapsTestOnlyBodiesWithAPartTheyMayFind) {
    // A column from just under the ground's top through the capsule, the limb and the sensor.
    const auto overlap = [&](LayerMask mask, QueryTriggers triggers, size_t found, uint64_t tested) {
        const uint64_t before = world().QueryNarrowPhaseTests();
        // Half a height of 1.05 around y = 1 spans -0.05 to 2.05, which reaches the ground's top
        // at 0 and the sensor's underside at 1.95 with 5 cm and 10 cm to spare.
        const auto out = Physics::OverlapBox(scene(), {0, 1, 0}, {0.1f, 1.05f, 0.1f}, glm::quat(1, 0, 0, 0), mask, triggers);
        EXPECT_EQ(out.size(), found) << mask.value;
        EXPECT_EQ(world().QueryNarrowPhaseTests() - before, tested) << mask.value;
        return out;
    };
    // Taking the front element needs a result that is not empty; a wrong count is reported inside
    // the helper but does not stop the test.
    EXPECT_EQ(overlap(Layers({8}), QueryTriggers::Ignore, 1, 1).front()->Name(), "Ground");
    EXPECT_EQ(overlap(Layers({10}), QueryTriggers::Ignore, 1, 1).front(), limb);
    EXPECT_EQ(overlap(Layers({9}), QueryTriggers::Ignore, 1, 1).front()->Name(), "Rider");
    // Four colliders are found with three tests, because the capsule and the limb are parts of one
    // compound.
    overlap(LayerMask::Everything(), QueryTriggers::Include, 4, 3);
}

TEST_F(RiderQueriesTest, APartThatChangesIsSeenByTheNextQueryAsItIsNow) {
    // Objects change layer without telling the world: the very next ray goes by the new layer.
    limb->GetGameObject().SetLayer(8);
    // The compound now has a part on layer 8 and so does the ground, hence two tests, with the
    // limb the nearer hit.
    EXPECT_EQ(Cast({0, 3, 0}, Layers({8}), QueryTriggers::Ignore), Seen("Limb", 2));
    // Nothing is left on layer 10, so the compound must be skipped without a test. A stale record
    // of its layers would still count 1 here.
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Ignore), Seen("", 0));
    limb->GetGameObject().SetLayer(10);
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Ignore), Seen("Limb", 1));

    // A part made a trigger leaves the compound for an object of its own, ignored as a trigger.
    limb->SetIsTrigger(true);
    // The compound has just the capsule on layer 9 left, and the limb's new object is a trigger,
    // so neither is tested.
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Ignore), Seen("", 0));
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Include), Seen("Limb", 1));
    // The limb is back on layer 10, so the ground alone matches layer 8.
    EXPECT_EQ(Cast({0, 3, 0}, Layers({8}), QueryTriggers::Include), Seen("Ground", 1));

    // Switched off, then on again as a solid part of the body.
    limb->SetIsTrigger(false);
    limb->SetEnabled(false);
    // Triggers are included here to show that the limb is truly gone and not merely passed over as
    // a trigger.
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Include), Seen("", 0));
    limb->SetEnabled(true);
    EXPECT_EQ(Cast({0, 3, 0}, Layers({10}), QueryTriggers::Ignore), Seen("Limb", 1));
}

} // namespace
} // namespace vesk

namespace vesk::test {

// Long slabs (a track piece 2000 units long) must be hit exactly wherever the ray falls, on a
// static collider and on a body's collider alike, tilted or not.
TEST_F(QueriesTest, LongBoxesAreHitExactlyEverywhere) {
    // QueriesTest is found through the enclosing namespace, so this test belongs to the same suite
    // as those above. The slab's top is at y = 0 and the raft's at y = -20, with the raft moved
    // 200 along z so that the slab does not cover it.
    BoxCollider& slab = StaticBox("Slab", {0, -0.5f, 0}, {2000, 1, 30});
    Rigidbody& raft = BoxBody("Raft", {0, -20.5f, 200}, {2000, 1, 30});
    // Without this the raft would start to fall in the step below and its top would no longer be
    // at -20.
    raft.SetIsKinematic(true);
    Step();
    // The samples run from the middle to within 1 unit of the ends at -1000 and 1000, where
    // rounding over such a length would show most.
    for (const float x : {-990.0f, -400.0f, -1.0f, 0.0f, 0.3f, 250.0f, 999.0f}) {
        for (const float z : {-14.0f, 0.0f, 7.5f}) {
            RaycastHit hit;
            // The ray is 1.2 long and starts 0.8 above the slab, so it ends inside it and a hit
            // cannot come from anything further down.
            ASSERT_TRUE(Physics::Raycast(scene(), {x, 0.8f, z}, {0, -1, 0}, 1.2f, LayerMask::Everything(), hit)) << x << "," << z;
            EXPECT_NEAR(hit.distance, 0.8f, 1e-4f) << x << "," << z;
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
            EXPECT_EQ(hit.collider.Get(), &slab);
            // Starts 0.5 above the raft's top. With 200 added, z lies between 186 and 207.5,
            // inside the raft's span of 185 to 215.
            ASSERT_TRUE(Physics::Raycast(scene(), {x, -19.5f, z + 200}, {0, -1, 0}, 1.2f, LayerMask::Everything(), hit)) << x;
            EXPECT_NEAR(hit.distance, 0.5f, 1e-4f) << x << "," << z;
        }
    }
    slab.GetTransform().SetEulerAngles({0, 0, 10});
    // Brings the tilted transform into the world; until then a ray would still meet the level
    // slab.
    Step();
    RaycastHit hit;
    const float x = 300.0f;
    // The slab turns about its centre at y = -0.5, and its top face is 0.5 away along the tilted
    // normal, which is 0.5 / cos(10°) measured straight up. At x = 300 the height is about 52.898
    // + 0.508 - 0.5 = 52.906.
    const float top = std::tan(glm::radians(10.0f)) * x + 0.5f / std::cos(glm::radians(10.0f)) - 0.5f;
    ASSERT_TRUE(Physics::Raycast(scene(), {x, top + 1, 0}, {0, -1, 0}, 2, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 1.0f, 2e-3f);
    // The upright normal turned by 10 degrees about z leans towards negative x, by sin(10°), about
    // 0.174.
    EXPECT_NEAR(hit.normal.x, -std::sin(glm::radians(10.0f)), 1e-4f);
}

} // namespace vesk::test
