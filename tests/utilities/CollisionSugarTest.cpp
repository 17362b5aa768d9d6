/*
 * Drops physics bodies onto a ground box to check what the collision forms of the component
 * lookups return, then checks a handle that writes single velocity components. The fixture
 * registers the types, builds a fresh engine for each test and adds the physics module, which the
 * collision test steps directly instead of running engine frames. During those steps the Landing
 * component on the ground records three lookups per contact, and the test compares the records
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/GameplaySugar.h"
#include "utilities/Vector3ClassSugar.h"

namespace vesk {
namespace {

class Marker : public Component {};

// Keeps what the collision sugar finds in each collision.
class Landing : public Component {
public:
    // One contact adds an entry to found and to is whether or not a marker exists, but to called
    // only when there is one. Two contacts with one marker therefore leave 2, 2 and 1 entries.
    void OnCollisionEnter(const Collision& c) override {
        found.push_back(GameplaySugar::Get<Marker>(c));
        is.push_back(GameplaySugar::Is<Marker>(c));
        GameplaySugar::IfCanGet<Marker>(c, [this](Marker* m) { called.push_back(m); });
    }
    std::vector<Marker*> found;
    std::vector<bool> is;
    std::vector<Marker*> called;
};

class CollisionSugarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
        physics = &engine->AddModule<PhysicsModule>();
    }
    void TearDown() override {
        engine.reset();
    }
    std::unique_ptr<Engine> engine;
    PhysicsModule* physics = nullptr; // owned by the engine
};

TEST_F(CollisionSugarTest, CollisionFormsLookAtTheOtherBodysObject) {
    Scene& scene = engine->ActiveScene();
    GameObject& ground = scene.CreateObject("Ground");
    // With a height of 1, a centre at -0.5 puts the top face at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    auto* landing = ground.AddComponent<Landing>();

    // The marker sits on the body's object; the collider that touches is on a child.
    GameObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 2, 0});
    auto* marker = crate.AddComponent<Marker>();
    crate.AddComponent<Rigidbody>();
    scene.CreateObject("Shell", &crate.GetTransform()).AddComponent<BoxCollider>();

    GameObject& plain = scene.CreateObject("Plain");
    // Three units beside the crate and at the same height, so both bodies drop separately onto the
    // 10 wide ground.
    plain.GetTransform().SetPosition({3, 2, 0});
    plain.AddComponent<BoxCollider>();
    plain.AddComponent<Rigidbody>();

    // 100 steps of 0.02 s simulate 2 s, enough for both to land. The exact count of two also fails
    // if a body enters contact twice.
    for (int i = 0; i < 100; ++i) physics->PhysicsStep(0.02f);
    ASSERT_EQ(landing->found.size(), 2u);
    EXPECT_EQ(landing->found, (std::vector<Marker*>{marker, nullptr}));
    EXPECT_EQ(landing->is, (std::vector<bool>{true, false}));
    EXPECT_EQ(landing->called, (std::vector<Marker*>{marker}));

    Collision gone; // a collision whose object has been destroyed finds nothing, without an error
    EXPECT_EQ(GameplaySugar::Get<Marker>(gone), nullptr);
    EXPECT_FALSE(GameplaySugar::Is<Marker>(gone));
}

TEST_F(CollisionSugarTest, VelocityHandleWritesOneComponent) {
    GameObject& o = engine->ActiveScene().CreateObject("Body");
    o.AddComponent<BoxCollider>();
    auto* rb = o.AddComponent<Rigidbody>();
    rb->SetVelocity({1, 2, 3});
    auto v = Vector3ClassSugar::Velocity(rb);
    // The handle writes through to the body: y becomes 9 while x and z keep 1 and 3. A plain
    // vector copy would leave the body unchanged.
    v.y = 9;
    EXPECT_EQ(rb->Velocity(), glm::vec3(1, 9, 3));
    v.x += 1;
    EXPECT_EQ(static_cast<float>(v.x), 2.0f);
    EXPECT_THROW(Vector3ClassSugar::Velocity(nullptr), MissingArgumentError);
    // The handle outlives its body here, so a later write has to notice the loss and raise an
    // error.
    DestroyImmediate(o);
    EXPECT_THROW(v.z = 1, MissingArgumentError) << "the body is gone";
}

} // namespace
} // namespace vesk
