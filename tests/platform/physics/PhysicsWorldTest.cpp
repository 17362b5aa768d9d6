/*
 * Bodies and scenes are driven through the physics module, and the tests check where things end up
 * and how many worlds exist. A scene gets a world when its first physics component joins and loses
 * it when the scene is unloaded, so several tests load or replace scenes and count worlds around
 * that. Others compare simulations that must agree exactly, follow bodies through copying,
 * parenting and removal, or keep two engines apart. Most step the module by hand with the
 * fixture's fixed step; one runs whole engine frames instead. References to bodies end with their
 * scene or component, so values needed later are copied first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshGenerator.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

class PhysicsWorldTest : public test::PhysicsFixture {};

// A slope of triangles, a pile of boxes and a few spheres and capsules thrown across it.
std::vector<Rigidbody*> BuildPile(Scene& scene) {
    // Nothing here is random or depends on the scene, so two calls make the same objects in the
    // same order. The bit-for-bit comparison needs that, as the order in which contacts are solved
    // can change the rounding.
    GameObject& track = scene.CreateObject("Track");
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    // 21 columns of two vertices, 42 in all, from x = -10 to 10. The slope falls from 1.5 to -1.5,
    // and the i % 3 term adds ridges of 0, 0.1 and 0.2 so bodies do not simply slide.
    for (int i = 0; i <= 20; ++i) {
        const float x = -10.0f + i;
        const float y = -0.15f * x + 0.1f * static_cast<float>(i % 3);
        vertices.push_back({x, y, -6});
        vertices.push_back({x, y, 6});
    }
    for (int i = 0; i < 20; ++i) {
        // Column i owns vertices 2i and 2i + 1, and each gap between columns is closed by two
        // triangles. For i = 3 these are 6, 7, 8 and 7, 9, 8.
        const int a = 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    track.AddComponent<MeshCollider>()->SetMesh(vertices, indices);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject& o = scene.CreateObject("Body" + std::to_string(i));
        // Six bodies to a row and four rows stacked up; i / 6 is an integer division. Body 7 lands
        // at x = -6 + 1.1 = -4.9, y = 3 + 1.2 = 4.2 and z = -2 + 3 * 1.3 = 1.9.
        o.GetTransform().SetPosition({-6.0f + (i % 6) * 1.1f, 3.0f + (i / 6) * 1.2f, -2.0f + (i % 4) * 1.3f});
        o.GetTransform().SetEulerAngles({7.0f * i, 11.0f * i, 3.0f * i});
        // The shapes take turns, giving eight of each, so different pairs of shapes can meet in
        // the pile.
        if (i % 3 == 0) o.AddComponent<SphereCollider>()->SetRadius(0.4f);
        else if (i % 3 == 1) o.AddComponent<BoxCollider>()->SetSize({0.8f, 0.6f, 1.0f});
        else o.AddComponent<CapsuleCollider>()->SetDirection(CapsuleDirection::X);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetMass(1.0f + 0.25f * (i % 5));
        rb->SetDrag(0.1f * (i % 2));
        // The x speed runs from 2 for body 0 down to -4.9 for body 23, so the bodies are sent into
        // one another.
        rb->SetVelocity({2.0f - 0.3f * i, 0, 0.1f * i});
        bodies.push_back(rb);
    }
    return bodies;
}

TEST_F(PhysicsWorldTest, TwoIdenticalWorldsStayBitForBitEqual) {
    // Two scenes of the one engine, beside its active one.
    Scene a("A", "", true, &engine->Services()), b("B", "", true, &engine->Services());
    const auto bodiesA = BuildPile(a);
    const auto bodiesB = BuildPile(b);
    // The engine's active scene has no physics component, so it adds no world to the count.
    ASSERT_EQ(physics->WorldCount(), 2) << "one world per scene";
    for (int step = 0; step < 300; ++step) {
        // Bodies 0 to 5 are pushed in turn, at steps 0, 50 and on to 250, with both worlds getting
        // the push before the same step.
        if (step % 50 == 0)
            for (auto* bodies : {&bodiesA, &bodiesB}) (*bodies)[static_cast<size_t>(step / 50)]->AddForce({0, 300, 40});
        // One call advances the worlds of both scenes, so they cannot drift apart in step count.
        Step();
    }
    bool moved = false;
    for (size_t i = 0; i < bodiesA.size(); ++i) {
        // Exact equality: the same calls give the same trajectory bit for bit.
        EXPECT_EQ(bodiesA[i]->Position(), bodiesB[i]->Position()) << i;
        EXPECT_EQ(bodiesA[i]->Rotation(), bodiesB[i]->Rotation()) << i;
        EXPECT_EQ(bodiesA[i]->Velocity(), bodiesB[i]->Velocity()) << i;
        // Two worlds in which nothing happened would be equal as well. A body still moving, or one
        // below y = 2 when the lowest started at 3, shows that the simulation ran.
        moved = moved || glm::length(bodiesA[i]->Velocity()) > 0.1f || bodiesA[i]->Position().y < 2;
    }
    EXPECT_TRUE(moved) << "the pile actually did something";
    for (Scene* s : {&a, &b}) {
        // These scenes are locals of the test, so it announces their unloading itself. That comes
        // before the objects are destroyed, while the scene is still whole.
        engine->NotifySceneUnloading(*s);
        s->DestroyAll();
    }
    EXPECT_EQ(physics->WorldCount(), 0);
}

TEST_F(PhysicsWorldTest, EachSceneGetsItsWorldOnFirstUseAndLosesItWhenUnloaded) {
    EXPECT_EQ(physics->WorldCount(), 0);
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0})) << "a scene without physics hits nothing";
    Rigidbody& ball = SphereBody("Ball", {0, 5, 0});
    EXPECT_EQ(physics->WorldCount(), 1);
    EXPECT_EQ(&world().GetScene(), &scene());

    // The load takes effect at once and destroys the ball with its scene, so the reference must
    // not be used past this line.
    engine->Scenes().LoadEmpty("Next");
    EXPECT_EQ(physics->WorldCount(), 0) << "the old scene's world went with it";
    // The helper asks the engine for its active scene on each call, so the ground goes into the
    // new scene.
    Ground();
    EXPECT_EQ(physics->WorldCount(), 1);
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}));
    (void)ball;
}

TEST_F(PhysicsWorldTest, TheFixedStepDrivesTheSimulation) {
    Rigidbody& ball = SphereBody("Ball", {0, 50, 0});
    engine->RunFrames(60); // one second: 50 steps of 0.02 s
    // A single step adds 9.81 * 0.02 = 0.196 to the speed, so the narrow tolerance also fails on
    // one step too many or too few.
    EXPECT_NEAR(ball.Velocity().y, -9.81f, 1e-3f);
    engine->GetTime().SetFixedDeltaTime(0);
    const glm::vec3 held = ball.Position();
    engine->RunFrames(30);
    EXPECT_EQ(ball.Position(), held) << "a step of 0 runs no physics";
}

// Replaces the scene from inside a trigger callback.
class SceneSwitch : public Component {
public:
    // Runs while the module is still inside the step that reports the contact, which is what makes
    // the scene change delicate.
    void OnTriggerEnter(Collider&) override { GetGameObject().GetScene().Services().GetScenes().LoadEmpty("Elsewhere"); }
};

TEST_F(PhysicsWorldTest, ASceneLoadedFromACallbackRetiresTheWorldSafely) {
    BoxCollider& zone = StaticBox("Zone", {0, 0, 0}, glm::vec3(4));
    zone.SetIsTrigger(true);
    zone.GetGameObject().AddComponent<SceneSwitch>();
    // The zone reaches from x = -2 to 2 and the balls sit at -1, 0 and 1, so all three overlap it
    // from the start. Several enter events are thus due in one step, and the first to be delivered
    // already replaces the scene. Without gravity no ball moves off beforehand.
    for (int i = 0; i < 3; ++i) SphereBody("Ball" + std::to_string(i), {float(i) - 1, 0, 0}).SetUseGravity(false);
    Step();
    EXPECT_EQ(engine->ActiveScene().Name(), "Elsewhere");
    EXPECT_EQ(physics->WorldCount(), 0);
    // The module has to stay usable after the switch: a new body gets a new world and falls in it.
    Rigidbody& fresh = SphereBody("Fresh", {0, 10, 0});
    Step(10);
    EXPECT_LT(fresh.Position().y, 10);
}

TEST_F(PhysicsWorldTest, InstantiatedCopiesSimulateOnTheirOwn) {
    Ground();
    Rigidbody& original = BoxBody("Crate", {0, 3, 0}, {1, 2, 1}, 4);
    // The crate is 2 tall and 1 wide. Kept from turning it cannot tip over, so it must come to
    // rest with its centre at y = 1.
    original.SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject& copy = engine->ActiveScene().Instantiate(original.GetGameObject(), glm::vec3(5, 6, 0), glm::quat(1, 0, 0, 0));
    auto* rb = copy.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 4.0f);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), glm::vec3(1, 2, 1));
    // 200 steps are 4 seconds. The copy has to fall 5 m, which takes about one second, and the
    // rest lets both crates settle.
    Step(200);
    EXPECT_NEAR(original.Position().y, 1, 0.05f);
    EXPECT_NEAR(rb->Position().y, 1, 0.05f);
    // The copy was placed at x = 5 and must stay there, with no pull towards the original.
    EXPECT_NEAR(rb->Position().x, 5, 1e-3f);
}

TEST_F(PhysicsWorldTest, ChildBodiesAreWrittenAfterTheParentsThatCarryThem) {
    Rigidbody& parent = BoxBody("Cart", {0, 10, 0});
    parent.SetUseGravity(false);
    parent.SetVelocity({1, 0, 0});
    GameObject& limb = scene().CreateObject("Limb", &parent.GetTransform());
    // Local to the cart at y = 10, so the limb starts at y = 13 in the world.
    limb.GetTransform().SetLocalPosition({0, 3, 0});
    limb.AddComponent<SphereCollider>();
    auto* limbBody = limb.AddComponent<Rigidbody>();
    limbBody->SetUseGravity(false);
    limbBody->SetVelocity({0, 0, 2});
    // After one second the cart has gone 1 along x and the limb 2 along z. Moving the cart's
    // transform carries its children, so a limb written before the cart would end at x = 1 instead
    // of 0.
    Step(50);
    EXPECT_NEAR(glm::length(parent.Position() - glm::vec3(1, 10, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(limbBody->Position() - glm::vec3(0, 13, 2)), 0, 1e-3f)
        << "each body keeps its own motion under a moving parent";
}

TEST_F(PhysicsWorldTest, ABodysCollidersTurnStaticWhenItGoesAndJoinANewOne) {
    Rigidbody& rb = BoxBody("Crate", {0, 5, 0});
    GameObject& crate = rb.GetGameObject();
    Step(10);
    const float y = rb.Position().y;
    // The body is gone after this call. The object and the height were fetched beforehand because
    // the body can no longer be asked for them.
    DestroyImmediate(rb);
    Step(10);
    EXPECT_EQ(crate.GetTransform().Position().y, y) << "static now";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(world().BodyCount(), 0);

    // The box collider was never removed, so the new body must adopt it. The ray checks that
    // before a step has run.
    auto* again = crate.AddComponent<Rigidbody>();
    ASSERT_TRUE(Physics::Raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.rigidbody.Get(), again);
    Step(10);
    EXPECT_LT(crate.GetTransform().Position().y, y) << "falling again";
}

TEST_F(PhysicsWorldTest, AnEngineRunsOneModuleWhichItsScenesReach) {
    // The engine already holds a physics module from SetUp.
    EXPECT_THROW(engine->AddModule<PhysicsModule>(), Error);
    EXPECT_EQ(&scene().Services().GetPhysics(), physics);
    EXPECT_EQ(engine->FindModule<PhysicsModule>(), physics) << "the refused module is not kept";
    auto bare = test::MakeEngine();
    // An engine without the module has no settings to write to, so the call throws instead of
    // being dropped in silence.
    EXPECT_THROW(Physics::SetGravity(bare->ActiveScene(), {0, -1, 0}), Error);
}

TEST_F(PhysicsWorldTest, EnginesSideBySideHaveTheirOwnWorldsAndSettings) {
    auto other = test::MakeEngine();
    PhysicsModule& otherPhysics = other->AddModule<PhysicsModule>();
    Scene& otherScene = other->ActiveScene();
    ASSERT_EQ(&otherScene.Services().GetPhysics(), &otherPhysics);

    StaticBox("Here", {0, 0, 0}, glm::vec3(1));
    GameObject& there = otherScene.CreateObject("There");
    there.GetTransform().SetPosition({5, 0, 0});
    there.AddComponent<BoxCollider>();
    EXPECT_EQ(physics->WorldCount(), 1);
    EXPECT_EQ(otherPhysics.WorldCount(), 1);
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 5, 0}, {0, -1, 0}));
    // The same two rays are cast in both scenes, and each must hit in just one. A world shared
    // between the engines would make all four hit.
    EXPECT_FALSE(Physics::Raycast(scene(), {5, 5, 0}, {0, -1, 0})) << "the other engine's box is not in this world";
    EXPECT_TRUE(Physics::Raycast(otherScene, {5, 5, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast(otherScene, {0, 5, 0}, {0, -1, 0}));

    Physics::SetGravity(scene(), {0, -30, 0});
    Physics::IgnoreLayerCollision(scene(), 7, 9);
    EXPECT_EQ(Physics::Gravity(scene()), glm::vec3(0, -30, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(scene(), 7, 9));
    // Gravity and the layer pair were changed for the first engine alone; the second must still
    // show its defaults.
    EXPECT_EQ(Physics::Gravity(otherScene), glm::vec3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(otherScene, 7, 9));
}

// A rider-sized capsule (0.35 m radius, 2.7 m long, lying along the ride) falling fast onto a
// 6 m deep solid track ribbon of hills: a step moves it farther than its radius, yet it lands
// on the top face and stays there, wherever on a hill it comes down and however a rider is
// held at its forward speed against the next rise.
TEST_F(PhysicsWorldTest, FastCapsulesLandOnASolidRibbonInsteadOfPassingIntoIt) {
    constexpr float kStep = 2.0f, kRadius = 0.35f;
    std::vector<float> heights;
    for (int i = 0; i <= 60; ++i) heights.push_back(4.0f * std::cos(0.2f * static_cast<float>(i)) - 0.3f * static_cast<float>(i));
    // The height of the top face, interpolated between the two samples around x. For x = 21, at is
    // 10.5, halfway between samples 10 and 11. The clamp stops just short of the last sample,
    // index 60, so that i + 1 stays inside the list.
    const auto surface = [&](float x) {
        const float at = std::clamp(x / kStep, 0.0f, static_cast<float>(heights.size() - 1) - 1e-3f);
        const size_t i = static_cast<size_t>(at);
        return heights[i] + (heights[i + 1] - heights[i]) * (at - static_cast<float>(i));
    };
    const Mesh ribbon = MeshGenerator::TrackRibbon(heights, kStep, 30.0f, 6.0f);
    std::vector<glm::vec3> vertices;
    for (const MeshVertex& v : ribbon.Vertices()) vertices.push_back(v.position);
    scene().CreateObject("Track").AddComponent<MeshCollider>()->SetMesh(
        vertices, std::vector<int>(ribbon.Indices().begin(), ribbon.Indices().end()));

    struct Drop {
        float x, fall, forward;
    };
    // With steps of 0.02 s, the slowest fall of 30 covers 0.6 m a step and the fastest of 120
    // covers 2.4 m, both more than the radius of 0.35. The last drop has no forward speed and
    // comes straight down.
    const Drop drops[] = {{10, 30, 40}, {21, 46, 75}, {31, 60, 60}, {40, 60, 75}, {52, 90, 40}, {63, 120, 60}, {80, 60, 0}};
    for (const Drop& d : drops) {
        SCOPED_TRACE("x " + std::to_string(d.x) + ", falling at " + std::to_string(d.fall));
        GameObject& o = scene().CreateObject("Rider");
        o.GetTransform().SetPosition({d.x, surface(d.x) + 3.0f, 0});
        auto* capsule = o.AddComponent<CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(2.7f);
        capsule->SetDirection(CapsuleDirection::X);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetMass(150);
        // Turning about z stays free, so the capsule can pitch to follow the slope along x.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
        rb->SetVelocity({d.forward, -d.fall, 0});
        float lowest = 1e9f;
        for (int step = 0; step < 50; ++step) {
            Step();
            // Riders are held at their minimum forward speed, whatever a contact did to it.
            const glm::vec3 v = rb->Velocity();
            // A contact with a rising face slows the body. Raising x back to the forward speed
            // presses it into the hill again on the next step, while a faster body is left as it
            // is.
            rb->SetVelocity({std::max(v.x, d.forward), v.y, v.z});
            const glm::vec3 at = rb->Position();
            // The gap is measured after each step, from the capsule's centre straight down to the
            // road, so a brief dip into the track counts even if the body is pushed out again.
            lowest = std::min(lowest, at.y - surface(at.x));
        }
        // The capsule sinks at most half its radius into the road at any step.
        EXPECT_GT(lowest, 0.5f * kRadius);
        EXPECT_GT(rb->Position().y - surface(rb->Position().x), 0.5f * kRadius) << "it rests on the top face";
        // Each drop starts on an empty track; a rider left behind could be hit by the next one.
        scene().DestroyImmediate(o);
    }
}

} // namespace
} // namespace vesk
