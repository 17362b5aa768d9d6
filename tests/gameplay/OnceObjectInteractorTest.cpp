/*
 * Checks that an interactor reacts once, to the first object it accepts, whether the contact
 * arrives as a trigger or as a collision. One test drops a body onto a gate under real physics to
 * get both contacts in a single frame. The others call the contact handlers directly through
 * Touch, which makes the order of contacts exact. Small gate classes record each reaction in a
 * list, so a repeated reaction would show up as an extra entry, while isObjectInside tells whether
 * the single shot has been used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/OnceObjectInteractor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

// Stand-ins for the component class an interactor waits for (the player) and for others (rivals).
class Runner : public Component {};
class Rival : public Component {};

// Reacts to the first Runner; the contact kinds and the extra condition are set by each test.
class RunnerGate : public OnceObjectInteractor<Runner> {
public:
    // Both by default, so tests that leave it alone accept either contact kind.
    InteractionType type = InteractionType::Both;
    bool allow = true;
    std::vector<Runner*> reached;

    InteractionType GetInteractionType() const override { return type; }

protected:
    // A false answer refuses the contact without using up the shot, so the same object can be
    // accepted later.
    bool CanInteract(GameObject& /*other*/) override { return allow; }
    void OnInteract(Runner& runner) override { reached.push_back(&runner); }
};

// Reacts to the first object not named "Ignored".
class AnyGate : public OnceMultiObjectInteractor {
public:
    std::vector<std::string> reached;

protected:
    bool CanInteract(GameObject& other) override { return other.Name() != "Ignored"; }
    void OnInteract(GameObject& other) override { reached.push_back(other.Name()); }
};

// Notes in which frame each kind of contact reached its object.
class ContactSpy : public Component {
public:
    // The frame number, not the time, is stored so that two contacts can be compared exactly.
    void OnTriggerEnter(Collider&) override { triggerFrames.push_back(GetGameObject().GetScene().Services().GetTime().FrameCount()); }
    void OnCollisionEnter(const Collision&) override { collisionFrames.push_back(GetGameObject().GetScene().Services().GetTime().FrameCount()); }
    std::vector<int64_t> triggerFrames;
    std::vector<int64_t> collisionFrames;
};

// The two ways a contact reaches an interactor.
enum class Contact { Trigger, Collision };

class OnceObjectInteractorTest : public test::GameplayFixture {
protected:
    // The collider is required, because Touch hands it to the trigger handler and HitBy puts it
    // into the collision.
    GameObject& Toucher(const std::string& name) {
        GameObject& o = scene().CreateObject(name);
        o.AddComponent<BoxCollider>();
        return o;
    }
    // Fills in the other object and its collider and leaves the remaining fields at their
    // defaults.
    static Collision HitBy(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        c.collider = other.GetComponent<Collider>();
        return c;
    }
    // Bypasses the physics step, so a contact has been fully handled when this returns.
    static void Touch(OnceObjectInteractorBase& gate, GameObject& other, Contact contact) {
        if (contact == Contact::Trigger) gate.OnTriggerEnter(*other.GetComponent<Collider>());
        else gate.OnCollisionEnter(HitBy(other));
    }
};

TEST_F(OnceObjectInteractorTest, TriggerAndCollisionInTheSameFrameGiveOneReaction) {
    WithPhysics();
    GameObject& gateObject = scene().CreateObject("Finish");
    gateObject.AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    // A trigger box of the same size sits on the solid one as a child, so a falling body meets
    // both together.
    GameObject& sensor = scene().CreateObject("Sensor", &gateObject.GetTransform());
    auto* sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox->SetSize({4, 1, 4});
    sensorBox->SetIsTrigger(true);
    // The kinematic body keeps the gate in place under gravity and when it is hit. Contacts of the
    // child sensor also arrive at this object, as the spy confirms.
    gateObject.AddComponent<Rigidbody>()->SetIsKinematic(true);
    RunnerGate& gate = *gateObject.AddComponent<RunnerGate>();
    ContactSpy& spy = *gateObject.AddComponent<ContactSpy>();

    GameObject& runnerObject = scene().CreateObject("Runner");
    runnerObject.GetTransform().SetPosition({0, 2, 0});
    runnerObject.AddComponent<BoxCollider>();
    runnerObject.AddComponent<Rigidbody>();
    Runner& runner = *runnerObject.AddComponent<Runner>();

    // Ninety frames give the runner time to fall from a height of 2 onto the gate.
    engine->RunFrames(90);
    // The spy checks the setup first: without one contact of each kind, the single reaction below
    // would prove nothing.
    ASSERT_EQ(spy.triggerFrames.size(), 1u);
    ASSERT_EQ(spy.collisionFrames.size(), 1u);
    EXPECT_EQ(spy.triggerFrames[0], spy.collisionFrames[0]) << "the setup brings both contacts in one frame";
    EXPECT_EQ(gate.reached, (std::vector<Runner*>{&runner}));
    EXPECT_TRUE(gate.isObjectInside);
}

TEST_F(OnceObjectInteractorTest, ObjectsWithoutTheClassOrRefusedPassWithoutUsingTheShot) {
    RunnerGate& gate = *scene().CreateObject("Finish").AddComponent<RunnerGate>();
    GameObject& rival = Toucher("Rival");
    rival.AddComponent<Rival>();
    GameObject& first = Toucher("First");
    Runner& firstRunner = *first.AddComponent<Runner>();
    GameObject& second = Toucher("Second");
    second.AddComponent<Runner>();

    // Both contact kinds are tried with the rival, since either path could wrongly use up the
    // shot.
    Touch(gate, rival, Contact::Collision);
    Touch(gate, rival, Contact::Trigger);
    EXPECT_FALSE(gate.isObjectInside) << "a rival does not use up the shot";
    gate.allow = false;
    Touch(gate, first, Contact::Trigger);
    EXPECT_FALSE(gate.isObjectInside) << "nor does a refused runner";
    gate.allow = true;
    // The runner refused a moment ago is accepted now. The two contacts after it, one from the
    // same runner and one from another, must change nothing.
    Touch(gate, first, Contact::Trigger);
    Touch(gate, first, Contact::Collision);
    Touch(gate, second, Contact::Collision);
    EXPECT_EQ(gate.reached, (std::vector<Runner*>{&firstRunner}));
    EXPECT_TRUE(gate.isObjectInside);
}

TEST_F(OnceObjectInteractorTest, CollisionsWithAGoneObjectAreIgnored) {
    RunnerGate& gate = *scene().CreateObject("Finish").AddComponent<RunnerGate>();
    // A default Collision names no object, as when the other side was destroyed before the contact
    // was delivered.
    gate.OnCollisionEnter(Collision{});
    EXPECT_FALSE(gate.isObjectInside);
    EXPECT_TRUE(gate.reached.empty());
}

// One row of the filter table: the kinds the gate listens to, the kind that arrives, and whether a
// reaction is expected.
struct FilterCase {
    InteractionType type;
    Contact contact;
    bool reacts;
};

// Inherits the fixture for its Touch and Toucher helpers and adds the parameter on top.
class InteractionTypeFilterTest : public OnceObjectInteractorTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InteractionTypeFilterTest, OnlyTheChosenContactsCount) {
    const FilterCase& c = GetParam();
    RunnerGate& gate = *scene().CreateObject("Finish").AddComponent<RunnerGate>();
    gate.type = c.type;
    GameObject& runnerObject = Toucher("Runner");
    runnerObject.AddComponent<Runner>();
    Touch(gate, runnerObject, c.contact);
    EXPECT_EQ(gate.reached.size(), c.reacts ? 1u : 0u);
    // A filtered contact must leave the shot unused as well as cause no reaction.
    EXPECT_EQ(gate.isObjectInside, c.reacts);
}

// All six pairings of filter and contact are listed; the two expecting no reaction are those where
// a single-kind filter meets the other kind.
INSTANTIATE_TEST_SUITE_P(Cases, InteractionTypeFilterTest,
                         ::testing::Values(FilterCase{InteractionType::Trigger, Contact::Trigger, true},
                                           FilterCase{InteractionType::Trigger, Contact::Collision, false},
                                           FilterCase{InteractionType::Collision, Contact::Trigger, false},
                                           FilterCase{InteractionType::Collision, Contact::Collision, true},
                                           FilterCase{InteractionType::Both, Contact::Trigger, true},
                                           FilterCase{InteractionType::Both, Contact::Collision, true}));

TEST_F(OnceObjectInteractorTest, MultiObjectInteractorTakesTheFirstAcceptedObjectOfAnyKind) {
    AnyGate& gate = *scene().CreateObject("Gate").AddComponent<AnyGate>();
    GameObject& ignored = Toucher("Ignored");
    GameObject& crate = Toucher("Crate");
    GameObject& rock = Toucher("Rock");
    Touch(gate, ignored, Contact::Collision);
    EXPECT_FALSE(gate.isObjectInside);
    Touch(gate, crate, Contact::Trigger);
    Touch(gate, crate, Contact::Collision);
    Touch(gate, rock, Contact::Collision);
    // The refused object leaves no entry, the crate's second contact adds none, and the rock comes
    // too late.
    EXPECT_EQ(gate.reached, (std::vector<std::string>{"Crate"}));
}

} // namespace
} // namespace vesk
