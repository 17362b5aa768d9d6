/*
 * Builds small scenes, runs the engine frame by frame and checks what components that move, turn,
 * scale, switch and drag objects do to them. A test creates its objects with the fixture's
 * helpers, sets the component's starting fields, runs frames or calls the component directly, then
 * reads back transforms, active flags, rigid bodies or captured log errors. Order matters:
 * starting fields go in before the first frame or while the object is off, because several
 * components take their starting pose then. Random components are run for many rounds, with bounds
 * checked per draw and variety checked across rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/MainCameraMark.h"
#include "gameplay/AxisMover.h"
#include "gameplay/BakeLocalPosition.h"
#include "gameplay/ChildNumericBodyHandler.h"
#include "gameplay/DragByMouseOnSurface.h"
#include "gameplay/FaceToCamera.h"
#include "gameplay/FactorObjectSwitcher.h"
#include "gameplay/NumericSiblingActivator.h"
#include "gameplay/RandomChildrenSwitcher.h"
#include "gameplay/RandomForcesApplier.h"
#include "gameplay/RandomMaterialApplier.h"
#include "gameplay/RandomPositionSwapper.h"
#include "gameplay/RandomRotationApplier.h"
#include "gameplay/RandomScaleApplier.h"
#include "gameplay/RandomSwiftApplier.h"
#include "gameplay/RotationIgnorer.h"
#include "gameplay/Rotator.h"
#include "gameplay/TransformFreezer.h"
#include "gameplay/TransformHook.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. Rounding can push that value just above 1, where acos gives NaN, hence the min. The
    // result lies between 0 and 180 degrees: a dot product of 0.7071 gives 2 × 45 = 90.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Shared helpers for building objects and reading them back. The tests hold plain references into
// the scene, so an object that may be destroyed during a test is held by a Ref instead.
class TransformBehavioursTest : public test::GameplayFixture {
protected:
    GameObject& Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                       Transform* parent = nullptr) {
        // The parent is set first and the position is a world position, so a child left at the
        // default stands at the world origin, not at its parent. Tests that need an offset from
        // the parent call SetLocalPosition afterwards.
        GameObject& go = scene().CreateObject(name, parent);
        go.GetTransform().SetPosition(position);
        return go;
    }
    /// `n` children named C0.. under a new object.
    GameObject& WithChildren(int n) {
        // Each call makes a fresh parent, so the rounds of a loop don't share children, though the
        // names repeat.
        GameObject& parent = Object("Parent");
        for (int i = 0; i < n; ++i)
            Object(std::string("C").append(std::to_string(i)), glm::vec3(0.0f), &parent.GetTransform());
        return parent;
    }
    // Gives one character per direct child in sibling order, '1' for on. It reads the child's own
    // flag, so a parent that is off does not change the result: five children with the first two
    // on give "11000".
    static std::string Shown(const GameObject& parent) {
        std::string shown;
        for (const Transform* child : parent.GetTransform().Children())
            shown += child->GetGameObject().ActiveSelf() ? '1' : '0';
        return shown;
    }
};

TEST_F(TransformBehavioursTest, RotatorTurnsAtItsSpeedInEachUpdateKind) {
    for (UpdateType kind : {UpdateType::Update, UpdateType::FixedUpdate, UpdateType::LateUpdate}) {
        Restart();
        GameObject& go = Object("Wheel");
        // The object is off while the fields are filled in, so the rotator first becomes active
        // with its axis and update kind already chosen.
        go.SetActive(false);
        auto& rotator = *go.AddComponent<Rotator>();
        rotator.speed = 45.0f;
        rotator.speedFactor = 2.0f;
        rotator._axis = Axis::Y;
        rotator._updateType = kind;
        go.SetActive(true);
        // RunUntil takes a point on the engine's clock, not a duration, so the Restart above is
        // what makes this half a second of turning. 45 degrees a second times the factor 2 is 90,
        // and half a second of that is 45 degrees; the tolerance of 1 leaves room for whole frames
        // and steps.
        RunUntil(0.5);
        EXPECT_NEAR(go.GetTransform().EulerAngles().y, 45.0f, 1.0f) << "kind " << static_cast<int>(kind);
        EXPECT_EQ(rotator._torqueVector, glm::vec3(0, 1, 0));
    }
}

TEST_F(TransformBehavioursTest, RotatorDrawsItsSpeedOnceWithARandomSign) {
    std::set<bool> signs;
    // With a fair sign, twelve draws of the same sign would come up about once in 2048 runs, so
    // twelve rounds are enough to expect both.
    for (int i = 0; i < 12; ++i) {
        auto& rotator = *Object("R").AddComponent<Rotator>();
        rotator.isRandom = true;
        rotator._speed = {10.0f, 20.0f};
        rotator._randomizeSign = true;
        // The speed is drawn by hand before any frame has run, so the three frames below would
        // reveal a second draw made by the component's own start or updates. The comparison is
        // exact because the stored value must not be touched.
        rotator.RecalculateSpeed();
        const float drawn = rotator.CalculatedSpeed;
        EXPECT_GE(std::abs(drawn), 10.0f);
        EXPECT_LE(std::abs(drawn), 20.0f);
        signs.insert(drawn > 0.0f);
        engine->RunFrames(3);
        EXPECT_EQ(rotator.CalculatedSpeed, drawn) << "fixed for the object's life";
        rotator.SwitchRandomness();
        EXPECT_FALSE(rotator.isRandom);
        EXPECT_EQ(rotator.CalculatedSpeed, drawn) << "switching the randomness draws nothing";
    }
    EXPECT_EQ(signs.size(), 2u) << "both signs come up";
}

TEST_F(TransformBehavioursTest, RotatorTurnsAPhysicsBodyFromWhereItStands) {
    WithPhysics();
    // The loop runs without a Restart, so the clock goes on from one kind to the next and the end
    // time is counted from t0.
    for (UpdateType kind : {UpdateType::FixedUpdate, UpdateType::Update}) {
        GameObject& go = Object("Spinner");
        go.SetActive(false);
        auto& body = *go.AddComponent<Rigidbody>();
        // Without gravity the body has no reason to leave the origin, which lets the position be
        // compared exactly after a second of turning.
        body.SetUseGravity(false);
        auto& rotator = *go.AddComponent<Rotator>();
        rotator.speed = 90.0f;
        rotator._usePhysicsBody = true;
        rotator._updateType = kind;
        go.SetActive(true);
        const glm::quat start = go.GetTransform().Rotation();
        const double t0 = Now();
        RunUntil(t0 + 1.0);
        // 90 degrees a second for one second. The angle stays well below 180, beyond which
        // AngleBetween would measure the shorter way round and hide an excess turn.
        EXPECT_NEAR(AngleBetween(start, go.GetTransform().Rotation()), 90.0f, 3.0f)
            << "kind " << static_cast<int>(kind) << ": the body turns by the steps, not to one step";
        EXPECT_EQ(go.GetTransform().Position(), glm::vec3(0.0f));
        // Removed at once, so that the next round runs with its own body alone at the origin.
        scene().DestroyImmediate(go);
    }
}

TEST_F(TransformBehavioursTest, HookFollowsChosenAxesAndCopiesRotation) {
    GameObject& target = Object("Target", {0, 0, 0});
    GameObject& holder = Object("Holder", {0, 0, 0});
    GameObject& hookObject = Object("Hook", {1, 5, 2}, &holder.GetTransform());
    auto& hook = *hookObject.AddComponent<TransformHook>();
    hook.target = &target.GetTransform();
    hook._followAxes = {1, 0, 1};
    hook._offset = {0, 0, 1};
    // This frame must run before the target moves: the hook takes its gap to the target at start,
    // here (1, 5, 2), and leaves its parent.
    engine->RunFrames(1);
    EXPECT_EQ(hookObject.GetTransform().Parent(), nullptr) << "detached at start";
    target.GetTransform().SetPosition({10, -3, 4});
    target.GetTransform().SetEulerAngles({0, 30, 0});
    engine->RunFrames(1);
    const glm::vec3 p = hookObject.GetTransform().Position();
    // Followed axes add target, start gap and offset: x is 10 + 1 + 0 = 11 and z is 4 + 2 + 1 = 7.
    // The y axis has a 0 in _followAxes, so the target's drop to -3 has no effect.
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f) << "the unfollowed axis keeps its own height";
    EXPECT_NEAR(p.z, 7.0f, 1e-4f) << "start gap 2 plus offset 1";
    EXPECT_LT(AngleBetween(hookObject.GetTransform().Rotation(), target.GetTransform().Rotation()), 0.01f);
}

TEST_F(TransformBehavioursTest, SmoothHookClosesTheGapWithoutOvershoot) {
    GameObject& target = Object("Target");
    GameObject& hookObject = Object("Hook");
    auto& hook = *hookObject.AddComponent<TransformHook>();
    hook.target = &target.GetTransform();
    hook.followSmoothness = 0.2f;
    hook.hookRotation = false;
    // Lets the hook start while both objects stand at the origin, so its gap is zero and it should
    // come to rest exactly where the target goes.
    engine->RunFrames(1);
    target.GetTransform().SetPosition({10, 0, 0});
    engine->Frame(kFrame);
    float last = hookObject.GetTransform().Position().x;
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 2.0f) << "a smooth time of 0.2 s closes a small part of the gap in one frame";
    // Each frame must bring the hook no further back than the last and never past 10, so a spring
    // that swings round the target would fail here even if it settled in the end.
    for (int frame = 0; frame < 120; ++frame) {
        engine->Frame(kFrame);
        const float x = hookObject.GetTransform().Position().x;
        EXPECT_GE(x, last) << "frame " << frame;
        EXPECT_LE(x, 10.0f) << "frame " << frame;
        last = x;
    }
    EXPECT_NEAR(last, 10.0f, 0.01f);
}

TEST_F(TransformBehavioursTest, HookWithoutTargetDestroysItselfOrReportsOnce) {
    test::LogCapture log;
    // A target destroyed during the game: the hook goes in its next follow step, silently.
    GameObject& target = Object("Target");
    Ref<GameObject> hooked = &Object("Hooked");
    hooked->AddComponent<TransformHook>()->target = &target.GetTransform();
    // Never given a target: reported once; with destroyOnParentNull off it stays.
    Ref<GameObject> orphan = &Object("Orphan");
    orphan->AddComponent<TransformHook>()->destroyOnParentNull = false;
    engine->RunFrames(2);
    // After two frames with a living target the hook must still be there; otherwise its absence
    // further down would prove nothing about the target's loss.
    ASSERT_TRUE(hooked);
    scene().Destroy(target);
    engine->RunFrames(1);
    engine->RunFrames(1);
    EXPECT_FALSE(hooked) << "destroyed with its target gone";
    EXPECT_TRUE(orphan);
    // The capture covers all four frames, so a single error shows both that the orphan's report is
    // not repeated per frame and that the hook with a destroyed target logged nothing. The assert
    // also guards the index on the next line.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Orphan' has no target"), std::string::npos) << log.Errors()[0];
}

TEST_F(TransformBehavioursTest, FreezerHoldsFrozenAxesAndRotation) {
    GameObject& go = Object("Frozen", {1, 2, 3});
    auto& freezer = *go.AddComponent<TransformFreezer>();
    freezer.freezeY = true;
    freezer.freezeRotation = true;
    // The object is moved before any frame has run, yet y must return to 2. The freezer therefore
    // has to hold the pose found when it was added, not the one at its first update.
    go.GetTransform().SetPosition({5, 6, 7});
    go.GetTransform().SetEulerAngles({0, 90, 0});
    engine->RunFrames(1);
    // Only y is frozen, so x and z keep the new values 5 and 7. The rotation goes back to
    // identity, which glm writes as (1, 0, 0, 0) with w first.
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(5, 2, 7));
    EXPECT_LT(AngleBetween(go.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(TransformBehavioursTest, SiblingActivatorShowsTheFirstOrLastChildren) {
    struct Case {
        bool fromTop;
        int count;
        const char* shown;
    };
    // Counts outside 0 to 5 are held to that range: 9 shows all five children and -1 shows none.
    // Counting from the bottom picks the last children but keeps their order, so 2 gives "00011".
    const Case cases[] = {
        {true, 2, "11000"}, {false, 2, "00011"}, {true, 9, "11111"}, {false, -1, "00000"}, {true, 0, "00000"},
    };
    for (const Case& c : cases) {
        GameObject& parent = WithChildren(5);
        auto& activator = *parent.AddComponent<NumericSiblingActivator>();
        activator._isFromTopToBottom = c.fromTop;
        // Takes effect within the call; no frame runs before the children are read.
        activator.SetActiveChildrenCount(c.count);
        EXPECT_EQ(Shown(parent), c.shown) << "from top " << c.fromTop << ", n = " << c.count;
    }
}

TEST_F(TransformBehavioursTest, FactorSwitcherShowsTheChildForTheFactor) {
    struct Case {
        float factor;
        const char* shown;
    };
    // The expected child agrees with the factor times 4, rounded down and held to 0..3: 0.74 gives
    // 2.96 and so index 2, while 1.0 gives 4 and is held to 3. NaN must still end with the first
    // child shown.
    const Case cases[] = {
        {0.0f, "1000"}, {0.5f, "0010"}, {0.74f, "0010"}, {1.0f, "0001"}, {-3.0f, "1000"}, {NAN, "1000"},
    };
    GameObject& parent = WithChildren(4);
    // One switcher serves all the cases, so a change of factor also has to turn off the child
    // shown for the case before.
    auto& switcher = *parent.AddComponent<FactorObjectSwitcher>();
    for (const Case& c : cases) {
        switcher.factor = c.factor;
        engine->RunFrames(1);
        EXPECT_EQ(Shown(parent), c.shown) << "factor " << c.factor;
    }
}

TEST_F(TransformBehavioursTest, RandomChildrenSwitcherLeavesExactlyOneOn) {
    std::set<std::string> chosen;
    // With three equally likely children, twelve identical choices would come up about once in
    // 177,000 runs.
    for (int i = 0; i < 12; ++i) {
        GameObject& parent = WithChildren(3);
        auto& switcher = *parent.AddComponent<RandomChildrenSwitcher>();
        engine->RunFrames(1);
        const std::string shown = Shown(parent);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '1'), 1) << shown;
        // An assert rather than an expect, since the lines below reach through the reference.
        ASSERT_TRUE(switcher.ActiveObject);
        EXPECT_TRUE(switcher.ActiveObject->ActiveSelf());
        chosen.insert(switcher.ActiveObject->Name());
    }
    EXPECT_GT(chosen.size(), 1u) << "the choice is random";

    // The capture starts after the loop, so the one error counted belongs to the object without
    // children.
    test::LogCapture log;
    Object("Empty").AddComponent<RandomChildrenSwitcher>();
    engine->RunFrames(1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(TransformBehavioursTest, BodyHandlerReleasesBodiesFromEitherEnd) {
    for (bool fromTop : {false, true}) {
        GameObject& stack = Object("Stack");
        stack.SetActive(false);
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 4; ++i) {
            GameObject& piece = Object(std::string("B").append(std::to_string(i)), glm::vec3(0.0f), &stack.GetTransform());
            bodies.push_back(piece.AddComponent<Rigidbody>());
        }
        auto& handler = *stack.AddComponent<ChildNumericBodyHandler>();
        // The flag counts the other way from NumericSiblingActivator's: there "from top" means the
        // first children, here it means the last. Releasing two of four gives "0011" with it and
        // "1100" without.
        handler._isFromTop = fromTop;
        stack.SetActive(true);
        // No frame has run since the stack was switched on, so the handler must have collected its
        // bodies and made them kinematic during activation.
        for (const Rigidbody* body : bodies) EXPECT_TRUE(body->IsKinematic());
        int called = 0;
        handler.SetNonKinematicCount(2, [&called](Rigidbody&) { ++called; });
        std::string released;
        for (const Rigidbody* body : bodies) released += body->IsKinematic() ? '0' : '1';
        EXPECT_EQ(released, fromTop ? "0011" : "1100");
        EXPECT_EQ(called, 2);
        // A count beyond the number of bodies releases all four, and the callback may be left out.
        handler.SetNonKinematicCount(99);
        for (const Rigidbody* body : bodies) EXPECT_FALSE(body->IsKinematic());
        EXPECT_EQ(handler.ChildCount(), 4);
    }
}

TEST_F(TransformBehavioursTest, RandomAppliersStayInTheirRangesAndAxes) {
    WithPhysics();
    for (int i = 0; i < 10; ++i) {
        GameObject& go = Object("Random", {1, 2, 3});
        // All four appliers are configured while the object is off, so they act together on the
        // same starting pose: position (1, 2, 3), scale 2 and no rotation.
        go.SetActive(false);
        go.GetTransform().SetLocalScale({2, 2, 2});
        auto& body = *go.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        auto& forces = *go.AddComponent<RandomForcesApplier>();
        forces._forceRange = 5.0f;
        forces._forceAxes = {1, 0, 0};
        forces._torqueRange = 0.0f;
        auto& rotation = *go.AddComponent<RandomRotationApplier>();
        rotation._amplitude = 30.0f;
        rotation._axes = {0, 1, 0};
        auto& scale = *go.AddComponent<RandomScaleApplier>();
        scale._scaleRange = {0.5f, 1.5f};
        scale._isRelative = true;
        auto& swift = *go.AddComponent<RandomSwiftApplier>();
        swift._amplitude = 0.5f;
        swift._axes = {0, 0, 1};
        go.SetActive(true);
        engine->RunFrames(1);
        const Transform& t = go.GetTransform();
        const glm::vec3 v = body.Velocity();
        EXPECT_LE(std::abs(v.x), 5.0f) << "impulse 5 N·s at most on 1 kg";
        // Exact zeros are possible because gravity is off and the force axes leave y and z out.
        // The torque range of 0 likewise leaves no spin at all.
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
        const glm::vec3 euler = t.EulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
        // Euler angles are read in the range 0 to 360, so a turn of -10 degrees comes back as 350.
        // An amplitude of 30 thus allows two bands, 0 to 30 and 330 to 360.
        EXPECT_TRUE(euler.y <= 30.0f + 1e-3f || euler.y >= 330.0f - 1e-3f) << euler.y;
        const glm::vec3 s = t.LocalScale();
        // The factor multiplies the existing scale: 2 × 0.5 = 1 at the least and 2 × 1.5 = 3 at
        // the most. Equal x and z show that one factor is drawn for both, not one for each axis.
        EXPECT_GE(s.x, 1.0f);
        EXPECT_LE(s.x, 3.0f) << "relative to the scale of 2";
        EXPECT_EQ(s.x, s.z);
        // The shift is limited to z, so x moves by velocity alone. The tolerance covers the
        // difference between the frame's length and the physics steps that fell inside it.
        EXPECT_NEAR(t.Position().x, 1.0f + v.x * kFrame, 0.2f);
        EXPECT_NEAR(t.Position().z, 3.0f, 0.5f + 1e-4f);
        scene().DestroyImmediate(go);
    }
    test::LogCapture log;
    Object("NoBody").AddComponent<RandomForcesApplier>();
    engine->RunFrames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("needs a Rigidbody"), std::string::npos);
}

TEST_F(TransformBehavioursTest, PositionSwapperSwapsOnTheTossEachTimeItIsSwitchedOn) {
    GameObject& other = Object("Other", {5, 0, 0});
    GameObject& go = Object("Self", {-5, 0, 0});
    // Off before the component is added, so the toss first happens at the SetActive(true) inside
    // the loop.
    go.SetActive(false);
    go.AddComponent<RandomPositionSwapper>()->_other = &other.GetTransform();
    int swapped = 0;
    // No frame runs in the loop, so the swap has to happen within SetActive itself. With a fair
    // toss, sixteen rounds with no swap, or with nothing but swaps, come up about once in 32,768
    // runs.
    for (int i = 0; i < 16; ++i) {
        const glm::vec3 before = go.GetTransform().Position();
        go.SetActive(true);
        const glm::vec3 after = go.GetTransform().Position();
        if (after != before) {
            ++swapped;
            EXPECT_EQ(other.GetTransform().Position(), before);
        }
        // Swapping only exchanges the two places, so after any number of rounds one object is at x
        // = 5 and the other at x = -5, with no rounding to allow for.
        EXPECT_EQ(std::abs(after.x), 5.0f);
        EXPECT_EQ(after.x, -other.GetTransform().Position().x);
        go.SetActive(false);
    }
    EXPECT_GT(swapped, 0);
    EXPECT_LT(swapped, 16);
}

// Under a turned, scaled parent the move still runs along the world axis at the world speed.
TEST_F(TransformBehavioursTest, AxisMoverMovesAlongTheWorldAxisUnderAnyParent) {
    GameObject& parent = Object("Parent", {5, 1, -3});
    parent.GetTransform().SetEulerAngles({0, 90, 30});
    parent.GetTransform().SetLocalScale({2, 0.5f, 3});
    GameObject& mover = Object("Mover", {0, 0, 0}, &parent.GetTransform());
    mover.GetTransform().SetPosition({1, 2, 3});
    auto& axisMover = *mover.AddComponent<AxisMover>();
    axisMover._axis = {0, 0, 1};
    axisMover._speed = 2.0f;
    const glm::vec3 start = mover.GetTransform().Position();
    engine->RunFrames(30);
    // The distance is taken from the engine's own clock rather than from a count of frames, so it
    // matches the time the mover was really given.
    const float moved = 2.0f * static_cast<float>(engine->GetTime().GameTime());
    EXPECT_NEAR(glm::distance(mover.GetTransform().Position(), start + glm::vec3(0, 0, moved)), 0.0f, 1e-3f);
}

TEST_F(TransformBehavioursTest, MoverIgnorerAndBakeKeepTheirPlaces) {
    GameObject& mover = Object("Mover");
    auto& axisMover = *mover.AddComponent<AxisMover>();
    axisMover._axis = {0, 0, 1};
    axisMover._speed = 2.0f;

    GameObject& parent = Object("Parent", {10, 0, 0});
    GameObject& ignorer = Object("Ignorer", {0, 0, 0}, &parent.GetTransform());
    // Set before the component is added, so the offset that RotationIgnorer keeps is 1 along x
    // from the parent, which puts it at world x = 11.
    ignorer.GetTransform().SetLocalPosition({1, 0, 0});
    ignorer.AddComponent<RotationIgnorer>();
    GameObject& baked = Object("Baked", {0, 0, 0}, &parent.GetTransform());
    baked.GetTransform().SetLocalPosition({0, 2, 0});
    baked.AddComponent<BakeLocalPosition>();
    RunUntil(1.0);
    EXPECT_NEAR(mover.GetTransform().Position().z, 2.0f, 0.05f);
    axisMover.canMove = false;
    const glm::vec3 stopped = mover.GetTransform().Position();
    engine->RunFrames(3);
    // Compared exactly: with canMove off, not even a tiny step may be added.
    EXPECT_EQ(mover.GetTransform().Position(), stopped);

    parent.GetTransform().SetPosition({20, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 0, 90});
    baked.GetTransform().SetLocalPosition({7, 7, 7});
    engine->RunFrames(1);
    EXPECT_EQ(ignorer.GetTransform().Parent(), nullptr);
    // The ignorer keeps its world offset from the parent: 20 + 1 = 21. Were it still a child, the
    // quarter turn about z would have carried it to (20, 1, 0).
    EXPECT_NEAR(glm::distance(ignorer.GetTransform().Position(), glm::vec3(21, 0, 0)), 0.0f, 1e-4f)
        << "the parent's turn no longer swings it round";
    EXPECT_EQ(baked.GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
}

TEST_F(TransformBehavioursTest, FaceToCameraLooksAtTheCamera) {
    Object("View", {0, 0, 10}).AddComponent<Camera>();
    GameObject& sign = Object("Sign");
    sign.AddComponent<FaceToCamera>();
    engine->RunFrames(1);
    EXPECT_NEAR(glm::distance(sign.GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

// A sign under a turned, shifted parent keeps facing the camera through each kind of change, the
// ones its "nothing moved" shortcut must notice included; its turn matches Transform::LookAt.
TEST_F(TransformBehavioursTest, FaceToCameraFollowsEveryChangeOfTheView) {
    GameObject& view = Object("View", {3, 2, 10});
    view.AddComponent<Camera>();
    // The camera looks at the post, so that the sign stays in its sight.
    view.GetTransform().LookAt({1, 0, -2});
    GameObject& post = Object("Post", {1, 0, -2});
    post.GetTransform().SetEulerAngles({0, 70, 10});
    GameObject& sign = Object("Sign", {0, 0, 0}, &post.GetTransform());
    sign.GetTransform().SetLocalPosition({0.5f, 1.5f, 0});
    sign.AddComponent<FaceToCamera>();
    // A free object set at the sign's world position and turned by Transform::LookAt, as the
    // reference for the roll. Matching Forward alone would leave the sign free to tilt about its
    // line of sight, so Up is compared too.
    GameObject& twin = Object("Twin");

    const auto facesTheCamera = [&](const char* after) {
        const glm::vec3 want = glm::normalize(view.GetTransform().Position() - sign.GetTransform().Position());
        EXPECT_NEAR(glm::distance(sign.GetTransform().Forward(), want), 0.0f, 1e-4f) << "after " << after;
        twin.GetTransform().SetPositionAndRotation(sign.GetTransform().Position(), glm::quat(1, 0, 0, 0));
        twin.GetTransform().LookAt(view.GetTransform().Position());
        EXPECT_NEAR(glm::distance(sign.GetTransform().Up(), twin.GetTransform().Up()), 0.0f, 1e-4f) << "after " << after;
    };
    engine->RunFrames(1);
    facesTheCamera("the first frame");

    // The changes build on each other. Once the sign sits on the parent's pivot, turning the
    // parent alters its world rotation but not its position, so a shortcut that compared positions
    // alone would miss it. The last entry checks that skipping the work leaves the sign facing the
    // camera.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the camera moved", [&] {
             view.GetTransform().SetPosition({-4, 6, 3});
             view.GetTransform().LookAt({1, 0, -2});
         }},
        {"the parent moved", [&] { post.GetTransform().SetPosition({5, -1, 7}); }},
        {"the parent turned", [&] { post.GetTransform().SetEulerAngles({20, 200, 0}); }},
        {"the sign moved", [&] { sign.GetTransform().SetLocalPosition({-2, 0.5f, 1}); }},
        {"the sign was turned away", [&] { sign.GetTransform().SetLocalRotation(glm::quat(0, 0, 1, 0)); }},
        {"the sign moved onto the parent's pivot", [&] { sign.GetTransform().SetLocalPosition({0, 0, 0}); }},
        {"the parent turned about the sign", [&] { post.GetTransform().SetEulerAngles({0, 30, 45}); }},
        {"nothing changed", [] {}},
    };
    for (const auto& c : changes) {
        c.apply();
        engine->RunFrames(1);
        facesTheCamera(c.change);
    }
}

// Out of sight (behind the camera, past its far plane, far off a side) a sign keeps its last turn;
// near the edge of the view it is already turned, and it turns again in the frame it comes into view.
TEST_F(TransformBehavioursTest, FaceToCameraTurnsOnlyWhatMayBeInSight) {
    GameObject& view = Object("View", {0, 0, 0});
    Camera& camera = *view.AddComponent<Camera>();
    camera.farClip = 200.0f;
    struct Case {
        const char* where;
        glm::vec3 position;
        bool turned;
    };
    // The sign behind the camera stands 5 m to the side on purpose. At x = 0 its untouched
    // rotation would already point at the camera, and "not turned" could not be told from
    // "turned".
    const Case cases[] = {
        {"ahead", {0, 0, 50}, true},
        {"just outside the side of the view", {60, 0, 50}, true},
        {"within the margin behind the camera", {0, 3, -5}, true},
        {"behind the camera", {5, 0, -50}, false},
        {"past the far plane", {0, 0, 260}, false},
        {"far off the side", {400, 0, 50}, false},
        {"far above the view", {0, 300, 50}, false},
    };
    // Kept in the order of the cases, so an index means the same sign in both; signs[0] is the one
    // ahead and signs[3] the one behind the camera.
    std::vector<GameObject*> signs;
    for (const Case& c : cases) {
        GameObject& sign = Object(c.where, c.position);
        sign.AddComponent<FaceToCamera>();
        signs.push_back(&sign);
    }
    engine->RunFrames(1);
    const auto faces = [&](const GameObject& sign) {
        const glm::vec3 want = glm::normalize(view.GetTransform().Position() - sign.GetTransform().Position());
        return glm::distance(sign.GetTransform().Forward(), want) < 1e-4f;
    };
    for (size_t i = 0; i < signs.size(); ++i) {
        EXPECT_EQ(faces(*signs[i]), cases[i].turned) << cases[i].where;
        // Not facing the camera is not enough for a skipped sign: its rotation must still be
        // exactly the identity it was created with.
        if (!cases[i].turned) {
            EXPECT_EQ(signs[i]->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << cases[i].where;
        }
    }
    // The camera turns round: what was behind it is in sight and turned in that frame.
    view.GetTransform().SetEulerAngles({0, 180, 0});
    engine->RunFrames(1);
    EXPECT_TRUE(faces(*signs[3])) << "behind the camera, then ahead of it";

    // A far sign keeps its turn while the camera's direction drifts less than a quarter of a
    // degree (0.2 m across at 50 m is 0.23 degrees), and turns once it drifts further.
    view.GetTransform().SetEulerAngles({0, 0, 0});
    engine->RunFrames(1);
    const glm::quat settled = signs[0]->GetTransform().Rotation();
    view.GetTransform().SetPosition({0.2f, 0, 0});
    engine->RunFrames(1);
    EXPECT_EQ(signs[0]->GetTransform().Rotation(), settled) << "an unseen turn is not made";
    // Drift counts from the last turn made, not from the previous frame. This step alone is 0.1 m,
    // about 0.11 degrees, but together with the skipped one it makes 0.3 m and passes the limit.
    view.GetTransform().SetPosition({0.3f, 0, 0});
    engine->RunFrames(1);
    EXPECT_TRUE(faces(*signs[0])) << "0.34 degrees off: turned";
}

// A camera 10 m above a ground box on layer 8, looking straight down through the screen centre.
class DragTest : public TransformBehavioursTest {
protected:
    void SetUp() override {
        TransformBehavioursTest::SetUp();
        WithPhysics();
        GameObject& view = Object("MainCamera", {0, 10, 0});
        view.GetTransform().SetEulerAngles({90, 0, 0});
        view.AddComponent<Camera>();
        view.AddComponent<MainCameraMark>();
        // The box is 1 m high and centred at y = -0.5, so its top lies at y = 0 and the drag's
        // offset of 1 puts the piece at y = 1.
        GameObject& ground = Object("Ground", {0, -0.5f, 0});
        ground.SetLayer(8);
        ground.AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        // Starts away from the screen centre, so a drag to the centre shows as a move. Being
        // kinematic, it does not fall while it waits.
        GameObject& go = Object("Piece", {3, 0, 3});
        body = go.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        drag = go.AddComponent<DragByMouseOnSurface>();
        drag->_surface = LayerMask::Of(8);
        drag->_offset = {0, 1, 0};
        drag->_originalRotation = {0, 45, 0};
        // One frame lets the new components start before a test clicks.
        engine->RunFrames(1);
    }
    ScriptedInputSource& Finger() { return engine->GetInput().Script(); }
    glm::vec2 Centre() { return {engine->Services().screen.width / 2.0f, engine->Services().screen.height / 2.0f}; }

    Rigidbody* body = nullptr;
    DragByMouseOnSurface* drag = nullptr;
};

TEST_F(DragTest, DragPlacesThePieceOnTheSurfaceUnderThePointer) {
    Finger().PressPointer(Centre());
    // The press needs a frame to reach the input. Without it the drag would end at its first
    // update, as the next test shows.
    engine->RunFrames(1);
    drag->OnClickDown();
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    // The fixed rotation is applied by the click itself, before any further frame; the position
    // follows in the next one.
    EXPECT_NEAR(drag->GetTransform().EulerAngles().y, 45.0f, 1e-3f);
    engine->RunFrames(1);
    EXPECT_NEAR(glm::distance(drag->GetTransform().Position(), glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
    Finger().ReleasePointer();
    engine->RunFrames(1);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::None);
}

TEST_F(DragTest, DragEndsInTheFirstFrameThePointerIsNotHeld) {
    drag->OnClickDown(); // a pointer-down event whose press the input never saw
    EXPECT_TRUE(drag->IsDragging());
    engine->RunFrames(1);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(drag->GetTransform().Position(), glm::vec3(3, 0, 3)) << "no move without a held pointer";
    // This time the pointer really is held, so the refusal can come from canDrag alone.
    drag->canDrag = false;
    Finger().PressPointer(Centre());
    engine->RunFrames(1);
    drag->OnClickDown();
    EXPECT_FALSE(drag->IsDragging()) << "no drag while not allowed";
}

TEST_F(TransformBehavioursTest, BehavioursLoadFromASceneFileWithTheirFields) {
    const auto doc = nlohmann::json::parse(R"({"name": "Kit", "children": [
        {"name": "Spin", "components": [{"type": "Rotator", "speed": 30, "_axis": "X", "_updateType": "LateUpdate",
                                         "_randomizeSign": false, "_isLocal": true}]},
        {"name": "Target"},
        {"name": "Hook", "components": [{"type": "TransformHook", "target": {"ref": "Target"},
                                         "_followAxes": [1, 0, 1], "followSmoothness": 0.3, "_updateType": "LateUpdate"}]},
        {"name": "Forces", "components": [{"type": "Rigidbody", "useGravity": false},
                                           {"type": "RandomForcesApplier", "_forceRange": 2, "__torqueAxes": [0, 1, 0]}]},
        {"name": "Paint", "components": [{"type": "MeshRenderer"},
                                          {"type": "RandomMaterialApplier", "_materials": [{"color": [1, 0, 0, 1]}]}]},
        {"name": "Drag", "components": [{"type": "DragByMouseOnSurface", "_surface": [8], "_offset": [0, 1, 0]}]},
        {"name": "Factor", "components": [{"type": "FactorObjectSwitcher", "factor": 0.5},
                                           {"type": "NumericSiblingActivator", "_isFromTopToBottom": false},
                                           {"type": "ChildNumericBodyHandler", "_isFromTop": true},
                                           {"type": "OrderSiblingByPositionY"}]}]})");
    test::LogCapture log;
    GameObject& kit = SceneFile::ReadPrefab(doc, scene(), "Kit.json", &engine->Assets());
    // Fetched before the first frame, because the hook leaves its parent at start and could no
    // longer be found under the kit.
    const auto* hook = kit.GetTransform().Find("Hook")->GetGameObject().GetComponent<TransformHook>();
    engine->RunFrames(1);
    const auto* rotator = kit.GetTransform().Find("Spin")->GetGameObject().GetComponent<Rotator>();
    EXPECT_EQ(rotator->_axis, Axis::X);
    // With no random sign and no random speed set in the JSON, the speed must come out as the
    // plain 30.
    EXPECT_EQ(rotator->CalculatedSpeed, 30.0f);
    EXPECT_EQ(hook->GetTransform().Parent(), nullptr) << "left the kit at start";
    EXPECT_EQ(hook->Target(), kit.GetTransform().Find("Target"));
    EXPECT_EQ(hook->_followAxes, glm::vec3(1, 0, 1));
    // The JSON key has two leading underscores and still has to fill the field _torqueAxes.
    EXPECT_EQ(kit.GetTransform().Find("Forces")->GetGameObject().GetComponent<RandomForcesApplier>()->_torqueAxes,
              glm::vec3(0, 1, 0));
    // The list holds a single red material, so the random pick has one possible outcome.
    EXPECT_EQ(kit.GetTransform().Find("Paint")->GetGameObject().GetComponent<MeshRenderer>()->material.color.g, 0.0f);
    // Compared with an empty list so that a failure prints the messages. This also covers
    // components without a check of their own, such as OrderSiblingByPositionY.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

} // namespace
} // namespace vesk
