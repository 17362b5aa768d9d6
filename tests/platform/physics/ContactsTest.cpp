/*
 * Runs small physics scenes step by step and checks which contact callbacks arrive, on which
 * objects and with what data. ContactLog components turn callbacks into lines of text, so a test
 * can compare the whole history in order, and a log has to be attached before the steps it should
 * witness. Further tests cover ignored layers, colliders switched off and on, callbacks that
 * destroy or throw, and friction. Step counts are in fiftieths of a second: 50 steps make the one
 * second that the friction figures assume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/Collision.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace vesk {
namespace {

// Writes down every contact callback it gets.
class ContactLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.Name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("hit " + c.collider->Name());
        // Keeps a copy so that a test can read the contacts once the steps are over; hits[i]
        // belongs to the i-th "hit" line.
        hits.push_back(c);
    }
    std::vector<std::string> lines;
    std::vector<Collision> hits;
};

using Lines = std::vector<std::string>;

class ContactsTest : public test::PhysicsFixture {
protected:
    // Takes a collider or a body alike, since the log goes on its game object. A second call for
    // the same object adds a second log, which the destruction test uses.
    ContactLog& LogOn(Component& c) { return *c.GetGameObject().AddComponent<ContactLog>(); }
    BoxCollider& Zone(const glm::vec3& position) {
        // With a height of 2, the zone reaches 1 m above and below its position.
        BoxCollider& zone = StaticBox("Zone", position, {4, 2, 4});
        zone.SetIsTrigger(true);
        return zone;
    }
};

TEST_F(ContactsTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    ContactLog& zone = LogOn(Zone({0, 5, 0}));
    Rigidbody& ball = SphereBody("Ball", {0, 10, 0});
    ContactLog& own = LogOn(ball);
    // 3 s of free fall cover about 44 m, so the ball has long left the zone, which spans y 4 to 6.
    Step(150);
    EXPECT_EQ(zone.lines, (Lines{"enter Ball", "exit Ball"}));
    EXPECT_EQ(own.lines, (Lines{"enter Zone", "exit Zone"}));
    EXPECT_LT(ball.Position().y, 0) << "a trigger does not block";
}

TEST_F(ContactsTest, EventsReachTheBodysObjectAndSwitchedOffComponents) {
    Zone({0, 5, 0});
    GameObject& rider = scene().CreateObject("Rider");
    rider.GetTransform().SetPosition({0, 10, 0});
    GameObject& hull = scene().CreateObject("Hull", &rider.GetTransform());
    // The collider sits on the child and the body on the parent, so the two logs show that both
    // objects hear of the same contact.
    hull.AddComponent<SphereCollider>();
    rider.AddComponent<Rigidbody>();
    ContactLog& onBody = *rider.AddComponent<ContactLog>();
    ContactLog& onCollider = *hull.AddComponent<ContactLog>();
    onCollider.SetEnabled(false);
    Step(150);
    EXPECT_EQ(onBody.lines, (Lines{"enter Zone", "exit Zone"}));
    EXPECT_EQ(onCollider.lines, (Lines{"enter Zone", "exit Zone"})) << "switched off, it can still react";
}

TEST_F(ContactsTest, TriggersNeedABodyOnOneSideAndKinematicOnesCount) {
    ContactLog& zone = LogOn(Zone({0, 0, 0}));
    StaticBox("Post", {0, 0, 0}, glm::vec3(1)); // static inside the trigger: nothing
    Rigidbody& lift = BoxBody("Lift", {0, -5, 0});
    lift.SetIsKinematic(true);
    ContactLog& liftLog = LogOn(lift);
    for (int i = 0; i < 100; ++i) {
        // Goes from y = -5 to 4.9 in steps of 0.1 m, far less than the zone's height of 2 m, so no
        // step can jump over it.
        lift.GetTransform().SetPosition({0, -5 + 0.1f * i, 0});
        Step();
    }
    EXPECT_EQ(zone.lines, (Lines{"enter Lift", "exit Lift"}));
    EXPECT_EQ(liftLog.lines, (Lines{"enter Zone", "exit Zone"})) << "a kinematic body passing the post reports no collision";
}

TEST_F(ContactsTest, CollisionEnterCarriesContactsImpulseAndRelativeVelocity) {
    BoxCollider& ground = Ground();
    ContactLog& groundLog = LogOn(ground);
    Rigidbody& box = BoxBody("Box", {0, 3.5f, 0}, glm::vec3(1), 2);
    ContactLog& boxLog = LogOn(box);
    // The fall takes about 0.78 s of these 4 s; the rest is time in which a resting contact could
    // wrongly report again.
    Step(200);
    ASSERT_EQ(boxLog.lines, (Lines{"hit Ground"})) << "resting afterwards starts no new collision";
    ASSERT_EQ(groundLog.lines, (Lines{"hit Box"}));

    // The box is 1 m high with its centre at 3.5, so its underside starts 3 m above the ground;
    // this gives about 7.67 m/s.
    const float impact = std::sqrt(2 * 9.81f * 3.0f); // speed after a 3 m fall
    const Collision& seen = boxLog.hits[0];
    EXPECT_EQ(seen.collider.Get(), &ground);
    // The ground has a collider but no body, so this reference is empty while collider and
    // gameObject are set.
    EXPECT_FALSE(seen.rigidbody);
    EXPECT_EQ(seen.gameObject.Get(), &ground.GetGameObject());
    ASSERT_GE(seen.ContactCount(), 1u);
    for (const ContactPoint& p : seen.Contacts()) {
        EXPECT_LT(glm::length(p.normal - glm::vec3(0, 1, 0)), 1e-3f) << "from the ground towards the box";
        EXPECT_NEAR(p.point.y, 0, 0.3f);
        EXPECT_LE(p.separation, 0.02f);
    }
    // Positive because it is the other side's velocity minus the box's own: 0 - (-7.67).
    EXPECT_NEAR(seen.relativeVelocity.y, impact, 0.3f);
    // Stopping 2 kg at 7.67 m/s takes about 15.3 N·s; the bounds allow half of that either way,
    // about 7.7 to 23.
    EXPECT_GT(seen.impulse.y, 0.5f * 2 * impact) << "the ground stopped most of the fall";
    EXPECT_LT(seen.impulse.y, 1.5f * 2 * impact);

    // The ground's view of the same hit: the normal, relative velocity and impulse all change
    // sign.
    const Collision& felt = groundLog.hits[0];
    EXPECT_EQ(felt.rigidbody.Get(), &box);
    EXPECT_EQ(felt.gameObject.Get(), &box.GetGameObject());
    EXPECT_LT(glm::length(felt.Contacts()[0].normal - glm::vec3(0, -1, 0)), 1e-3f);
    EXPECT_NEAR(felt.relativeVelocity.y, -impact, 0.3f);
    EXPECT_NEAR(felt.impulse.y, -seen.impulse.y, 1e-3f);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.05f) << "and it rests on the ground";
}

TEST_F(ContactsTest, IgnoredLayerPairsPassThroughEachOther) {
    Ground(9);
    Rigidbody& resting = BoxBody("Resting", {-3, 0.5f, 0}, glm::vec3(1), 1, 8);
    Rigidbody& dropped = BoxBody("Dropped", {3, 2, 0}, glm::vec3(1), 1, 7);
    ContactLog& log = LogOn(dropped);
    Physics::IgnoreLayerCollision(scene(), 7, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(scene(), 9, 7)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(scene(), 8, 9));
    // One second of free fall is about 4.9 m, which takes the dropped box from y = 2 to about -2.9
    // unless something holds it.
    Step(50);
    EXPECT_LT(dropped.Position().y, -2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_NEAR(resting.Position().y, 0.5f, 0.05f);

    Physics::IgnoreLayerCollision(scene(), 8, 9); // pairs already touching part at the next step
    Step(50);
    EXPECT_LT(resting.Position().y, -2);
    EXPECT_THROW(Physics::IgnoreLayerCollision(scene(), 32, 0), Error);
    EXPECT_THROW(Physics::GetIgnoreLayerCollision(scene(), -1, 0), Error);
}

TEST_F(ContactsTest, ALayerChangeTakesEffectAtTheNextStep) {
    Ground(9);
    Rigidbody& box = BoxBody("Box", {0, 0.5f, 0}, glm::vec3(1), 1, 8);
    // The box is still on layer 8 here, so this pair does not concern it yet and it must stay on
    // the ground for the next 20 steps.
    Physics::IgnoreLayerCollision(scene(), 7, 9);
    Step(20);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
    box.GetGameObject().SetLayer(7);
    Step(50);
    EXPECT_LT(box.Position().y, -2);
}

TEST_F(ContactsTest, SwitchingAColliderOffSendsNoExitAndOnAgainANewEnter) {
    ContactLog& zone = LogOn(Zone({0, 0, 0}));
    Rigidbody& box = BoxBody("Box", {0, 0, 0});
    // Without gravity the box hovers inside the zone, so only the switching of its collider can
    // change the contact.
    box.SetUseGravity(false);
    Step(3);
    ASSERT_EQ(zone.lines, (Lines{"enter Box"}));
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(zone.lines, (Lines{"enter Box"}));
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(zone.lines, (Lines{"enter Box", "enter Box"}));
}

// Destroys the other side's object when touched, or throws.
class Hazard : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        // Throws before the destroy, so the other object survives and later components can still
        // be told of it.
        if (throws) throw std::runtime_error("boom");
        DestroyImmediate(other.GetGameObject());
    }
    bool throws = false;
};

TEST_F(ContactsTest, CallbacksMayDestroyWhatTheyTouchAndFailuresAreLogged) {
    BoxCollider& zone = Zone({0, 0, 0});
    ContactLog& zoneLog = LogOn(zone);
    // The order of adding matters: one log comes before the hazard and hears of each box, the
    // other comes after it and must hear nothing of a box already destroyed.
    zone.GetGameObject().AddComponent<Hazard>();
    ContactLog& after = LogOn(zone);
    for (int i = 0; i < 3; ++i) BoxBody("Box" + std::to_string(i), {float(i) - 1, 0, 0}).SetUseGravity(false);
    Step(5);
    EXPECT_EQ(world().BodyCount(), 0);
    EXPECT_EQ(zoneLog.lines.size(), 3u) << "each box entered once before it went";
    EXPECT_TRUE(after.lines.empty()) << "components after the hazard are not handed a destroyed collider";

    test::LogCapture logs;
    zone.GetGameObject().GetComponent<Hazard>()->throws = true;
    BoxBody("Late", {0, 0, 0}).SetUseGravity(false);
    Step(2);
    // One error from two steps: the enter is not sent again because a handler threw.
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("OnTriggerEnter"), std::string::npos) << logs.Errors()[0];
    EXPECT_NE(logs.Errors()[0].find("'Zone'"), std::string::npos) << logs.Errors()[0];
    EXPECT_EQ(after.lines, (Lines{"enter Late"})) << "the next component still heard it";
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

// A box slid along the ground keeps its speed on ice and stops sooner the rougher the two
// surfaces are; each collider of a body brings its own friction.
TEST_F(ContactsTest, SlidingFrictionIsTheProductOfTheTwoCollidersFrictions) {
    struct Case {
        float ground, slider;
        float speedAfter; // m/s after one second, from 10 m/s (μ g t = product × 9.81)
    };
    // The products are 0, 0.25 and 0.8, which leave 10, about 7.55 and about 2.15 m/s after one
    // second.
    for (const Case& c : {Case{0.5f, 0.0f, 10.0f}, Case{0.5f, 0.5f, 10.0f - 0.25f * 9.81f}, Case{1.0f, 0.8f, 10.0f - 0.8f * 9.81f}}) {
        // Rebuilds the fixture so that each case starts in an empty world. The calls stay paired,
        // as the framework's own SetUp comes before the loop and its TearDown after the test.
        TearDown();
        SetUp();
        Ground().SetFriction(c.ground);
        Rigidbody& body = BoxBody("Slider", {0, 0.5f, 0});
        body.GetGameObject().GetComponent<BoxCollider>()->SetFriction(c.slider);
        // A second, frictionless collider on the same body hangs clear of the ground.
        GameObject& fin = scene().CreateObject("Fin", &body.GetTransform());
        // If the fin's zero friction counted for the whole body, the second and third case would
        // also stay at 10 m/s.
        fin.GetTransform().SetLocalPosition({0, 1, 0});
        fin.AddComponent<BoxCollider>()->SetFriction(0.0f);
        // Keeps the box from tipping over, which would change the contact and bring the fin down.
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        // Lets the box settle on the ground first, so that friction acts from the start of the
        // measured second.
        Step(5);
        body.SetVelocity({10, 0, 0});
        Step(50);
        EXPECT_NEAR(body.Velocity().x, c.speedAfter, 0.15f) << c.ground << " x " << c.slider;
    }
    BoxCollider& bad = StaticBox("Bad", {0, 5, 0}, {1, 1, 1});
    EXPECT_THROW(bad.SetFriction(-1.0f), Error);
    EXPECT_THROW(bad.SetFriction(std::nanf("")), Error);
    // Both refused values left the friction the collider started with.
    EXPECT_EQ(bad.Friction(), 0.5f);
}

} // namespace
} // namespace vesk
