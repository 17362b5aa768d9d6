/*
 * Tests how a crate bursts into debris and how a group of bodies is flung apart when it is
 * switched on. Do collects the bodies below the debris folder; Destruct then frees the folder,
 * pushes the bodies and switches the crate off. The pushes show up as velocities only after a
 * physics step, so the tests run a few frames before they measure. Gravity is off for the pieces,
 * so their speed comes from the burst alone and can be compared with force times kStep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Destructable.h"
#include "gameplay/DoActionOnKeyDown.h"
#include "gameplay/ExplosionForceApplier.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

constexpr float kStep = 0.02f; // the engine's fixed step

class DestructionTest : public test::GameplayFixture {
protected:
    // The physics module belongs to the engine made by the base SetUp. A test that calls Restart
    // or UseAssetFolder gets a new engine and has to call WithPhysics again.
    void SetUp() override {
        GameplayFixture::SetUp();
        WithPhysics();
    }

    /// A 1 m box body at `local` under `parent`, floating (no gravity).
    Rigidbody& Piece(const std::string& name, Transform& parent, const glm::vec3& local) {
        GameObject& o = scene().CreateObject(name, &parent);
        o.GetTransform().SetLocalPosition(local);
        o.AddComponent<BoxCollider>();
        o.AddComponent<MeshRenderer>();
        auto* body = o.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return *body;
    }

    struct Crate {
        Destructable* destructable;
        Transform* folder;
        std::vector<Rigidbody*> pieces; // left (-x), right (+x), behind a group (+z)
    };
    /// A crate at `position` whose switched-off debris folder holds three pieces, one of them in a
    /// plain group object; its own renderer is red.
    Crate MakeCrate(const std::string& name, const glm::vec3& position) {
        GameObject& crate = scene().CreateObject(name);
        crate.GetTransform().SetPosition(position);
        crate.AddComponent<MeshRenderer>()->material.color = Color(1, 0, 0);
        GameObject& folder = scene().CreateObject("Debris", &crate.GetTransform());
        Crate c{nullptr, &folder.GetTransform(), {}};
        c.pieces.push_back(&Piece("Left", folder.GetTransform(), {-2, 0, 0}));
        c.pieces.push_back(&Piece("Right", folder.GetTransform(), {2, 0, 0}));
        GameObject& group = scene().CreateObject("Group", &folder.GetTransform());
        c.pieces.push_back(&Piece("Back", group.GetTransform(), {0, 0, 2}));
        // Switched off only after the pieces are in place; being below the folder, they are
        // inactive with it until the crate bursts.
        folder.SetActive(false);
        // The fields are filled in after the component is added to an active crate, so the tests
        // call Do themselves once the folder is known.
        c.destructable = crate.AddComponent<Destructable>();
        c.destructable->_debrisFolder = &folder.GetTransform();
        c.destructable->_explosiveForce = 500;
        c.destructable->_explosiveForceRadius = 10;
        return c;
    }
};

TEST_F(DestructionTest, DoListsEveryBodyUnderTheFolderAndGivesItTheObjectsMaterial) {
    Crate crate = MakeCrate("Crate", {0, 5, 0});
    crate.destructable->Do();
    ASSERT_EQ(crate.destructable->_debris.size(), 3u) << "the switched-off folder's bodies count";
    for (size_t i = 0; i < 3; ++i) {
        // The order matters too: the list follows the order in which the pieces were created, with
        // the one inside the group last.
        EXPECT_EQ(crate.destructable->_debris[i].Get(), crate.pieces[i]);
        EXPECT_EQ(crate.pieces[i]->GetComponent<MeshRenderer>()->material.color, Color(1, 0, 0));
    }
    // A second Do starts the list afresh, so the three earlier bodies do not remain in it.
    crate.destructable->_debrisFolder = nullptr;
    crate.destructable->Do();
    EXPECT_TRUE(crate.destructable->_debris.empty()) << "no folder, no debris";
}

TEST_F(DestructionTest, DestructFreesTheDebrisFlingsItOutwardAndSwitchesTheObjectOff) {
    Crate crate = MakeCrate("Crate", {0, 5, 0});
    crate.destructable->Do();
    engine->RunFrames(1);
    crate.destructable->Destruct();
    EXPECT_FALSE(crate.destructable->GetGameObject().ActiveSelf());
    EXPECT_FALSE(crate.destructable->Enabled());
    // The folder has to leave the crate, since a child of a switched-off object is itself inactive
    // and the debris would vanish with the crate.
    EXPECT_EQ(crate.folder->Parent(), nullptr);
    EXPECT_TRUE(crate.folder->GetGameObject().ActiveInHierarchy());
    EXPECT_LT(glm::distance(crate.folder->Position(), glm::vec3(0, 5, 0)), 1e-4f) << "the debris stays in place";
    engine->RunFrames(3);
    // Left, Right and Back lie 2 m from the crate's centre on different sides, so a burst from
    // that centre drives each one along its own axis.
    EXPECT_LT(crate.pieces[0]->Velocity().x, -1.0f);
    EXPECT_GT(crate.pieces[1]->Velocity().x, 1.0f);
    EXPECT_GT(crate.pieces[2]->Velocity().z, 1.0f);
}

TEST_F(DestructionTest, DestructTwiceBurstsOnce) {
    Crate once = MakeCrate("Once", {0, 5, 0});
    // The crates stand 100 m apart, ten times the burst radius, so neither can disturb the other's
    // pieces.
    Crate twice = MakeCrate("Twice", {100, 5, 0});
    once.destructable->Do();
    twice.destructable->Do();
    engine->RunFrames(1);
    once.destructable->Destruct();
    twice.destructable->Destruct();
    // Repeated at once, before any physics step, and again after two frames, so both a pending and
    // a finished burst are covered.
    twice.destructable->Destruct();
    engine->RunFrames(2);
    twice.destructable->Destruct();
    engine->RunFrames(2);
    for (size_t i = 0; i < 3; ++i) {
        const glm::vec3 a = once.pieces[i]->Velocity();
        EXPECT_GT(glm::length(a), 1.0f) << i;
        // Both sets have the same layout and have run the same frames since their first burst, so
        // a repeated push would show as a difference in velocity.
        EXPECT_LT(glm::distance(a, twice.pieces[i]->Velocity()), 1e-4f) << i;
    }
}

TEST_F(DestructionTest, TorqueAmplitudeSpinsTheDebrisAndZeroLeavesItUnturned) {
    for (float amplitude : {0.0f, 50.0f}) {
        Restart();
        WithPhysics();
        Crate crate = MakeCrate("Crate", {0, 5, 0});
        crate.destructable->_torqueAmplitude = amplitude;
        crate.destructable->Do();
        engine->RunFrames(1);
        crate.destructable->Destruct();
        engine->RunFrames(3);
        for (Rigidbody* piece : crate.pieces) {
            const float spin = glm::length(piece->AngularVelocity());
            if (amplitude > 0) EXPECT_GT(spin, 0.1f) << amplitude;
            else EXPECT_LT(spin, 1e-3f) << amplitude;
        }
    }
}

TEST_F(DestructionTest, AKeyWiredInTheSceneBurstsTheCrate) {
    UseAssetFolder();
    WithPhysics();
    // The scene lists the piece in _debris itself, so the burst needs no call of Do. The piece
    // sits at the crate's centre and the offset of -1 puts the origin of the burst to its left,
    // which drives it towards +x.
    LoadScene("Crates", R"({"objects": [
        {"name": "Crate", "transform": {"position": [0, 5, 0]}, "components": [
            {"type": "Destructable", "_debrisFolder": {"ref": "Crate/Debris"}, "_debris": [{"ref": "Crate/Debris/Piece"}],
             "_explosiveForce": 400, "_explosiveOffset": [-1, 0, 0], "_explosiveForceRadius": 0,
             "_explosiveUpwards": 0, "_torqueAmplitude": 0}],
         "children": [{"name": "Debris", "active": false, "children": [{"name": "Piece",
             "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]}]}]},
        {"name": "Keys", "components": [{"type": "DoActionOnKeyDown", "keyCode": "B",
            "action": [{"target": {"ref": "Crate"}, "component": "Destructable", "method": "Destruct"}]}]}]})");
    GameObject* crate = scene().Find("Crate");
    ASSERT_NE(crate, nullptr);
    engine->RunFrames(2);
    engine->GetInput().Script().PressKey("B");
    engine->RunFrames(1);
    EXPECT_FALSE(crate->ActiveSelf());
    // The path starts at Debris and no longer at Crate, because the burst has made the folder a
    // root object.
    GameObject* piece = scene().Find("Debris/Piece");
    ASSERT_NE(piece, nullptr);
    engine->RunFrames(3);
    // No radius: the full force, away from the centre 1 m to the crate's left, for one step.
    EXPECT_NEAR(piece->GetComponent<Rigidbody>()->Velocity().x, 400 * kStep, 0.05f);
}

class ExplosionForceApplierTest : public DestructionTest {
protected:
    /// A switched-off holder with the applier and four floating bodies around it (±x, ±z).
    ExplosionForceApplier& Holder(glm::vec2 force, glm::vec2 radius) {
        GameObject& holder = scene().CreateObject("Holder");
        holderObject = &holder;
        // The push comes with switching on, so the holder stays off while the force, the radius
        // and the bodies are set up. Tests then start it through holderObject.
        holder.SetActive(false);
        auto& applier = *holder.AddComponent<ExplosionForceApplier>();
        applier._force = force;
        applier._radius = radius;
        for (const glm::vec3& at : {glm::vec3(3, 0, 0), glm::vec3(-3, 0, 0), glm::vec3(0, 0, 3), glm::vec3(0, 0, -3)})
            bodies.push_back(&Piece("Body", holder.GetTransform(), at));
        return applier;
    }
    std::vector<Rigidbody*> bodies;
    GameObject* holderObject = nullptr;
};

TEST_F(ExplosionForceApplierTest, SwitchingOnFlingsTheBodiesBelowIt) {
    Holder({300, 300}, {0, 0});
    engine->RunFrames(1);
    holderObject->SetActive(true);
    engine->RunFrames(3);
    for (Rigidbody* body : bodies) {
        // The holder is at the world origin and each body moves along the line it started on, so
        // its later position still gives the direction of the push. The expected speed is 300 ×
        // 0.02 = 6 m/s.
        const glm::vec3 outward = glm::normalize(body->Position());
        // The bodies below switch on after the applier; they still get the whole push.
        EXPECT_NEAR(glm::dot(body->Velocity(), outward), 300 * kStep, 0.05f);
    }
}

TEST_F(ExplosionForceApplierTest, EachBodyDrawsItsForceThenItsRadiusFromAGivenOrigin) {
    GameObject& origin = scene().CreateObject("Origin");
    origin.GetTransform().SetPosition({0, -10, 0});
    ExplosionForceApplier& applier = Holder({100, 400}, {0, 0});
    applier._origin = &origin.GetTransform();
    // Draws the expected values ahead of time from the same seed, in the order the applier uses:
    // force, then radius, for each body in turn. The radius is drawn too, although its range is
    // {0, 0}, so that the order of calls is the same.
    VeskMath::Seed(11);
    std::vector<float> forces;
    for (size_t i = 0; i < 4; ++i) {
        forces.push_back(VeskMath::RandomFloat(applier._force));
        VeskMath::RandomFloat(applier._radius);
    }
    // Puts the generator back to the start of the sequence; a random draw between here and the
    // push would shift every force.
    VeskMath::Seed(11);
    holderObject->SetActive(true);
    engine->RunFrames(3);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const glm::vec3 away = glm::normalize(bodies[i]->Position() - glm::vec3(0, -10, 0));
        // For unit vectors at a small angle the length of the cross product is about that angle in
        // radians, so the velocity may lie at most about 0.001 rad off the line from the origin.
        EXPECT_LT(glm::length(glm::cross(glm::normalize(bodies[i]->Velocity()), away)), 1e-3f) << i;
        EXPECT_NEAR(glm::length(bodies[i]->Velocity()), forces[i] * kStep, 0.02f) << i;
    }
    // Makes sure the forces really differ; with equal draws the loop could not tell a force per
    // body from one shared by all.
    EXPECT_NE(forces[0], forces[1]);
}

TEST_F(ExplosionForceApplierTest, ARadiusLeavesBodiesBeyondItAlone) {
    // The range {2, 2} gives a radius of 2 m, while the bodies are 3 m from the centre.
    Holder({300, 300}, {2, 2});
    holderObject->SetActive(true);
    engine->RunFrames(3);
    for (Rigidbody* body : bodies) EXPECT_LT(glm::length(body->Velocity()), 1e-4f);
}

} // namespace
} // namespace vesk
