/*
 * Tests how virtual cameras place themselves and how a CameraBrain picks one and copies its pose
 * and lens to the real Camera on its own object. Most tests run whole engine frames, in which the
 * rigs update, the brain chooses by priority and then by latest activation, and a blend or cut is
 * shown. The damping and noise tests call UpdateRig directly, to choose the time step or read the
 * shaken state. The frame counts rely on a default blend of 0.5 s, or 30 frames, whose first frame
 * still shows the starting pose.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

constexpr float kFrame = 1 / 60.0f;

void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can push
    // it just over 1, where acos would give NaN, hence the min.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle: rotations 90 degrees apart give 0.707,
    // whose acos of 45 degrees is doubled.
    return glm::degrees(2.0f * std::acos(d));
}

// Gives each test an engine whose scene has a camera and a brain on one object.
// ZeroOrBadBlendTimeCuts calls SetUp again, so everything the tests use must be set there.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        GameObject& main = scene().CreateObject("Main Camera");
        camera = main.AddComponent<Camera>();
        brain = main.AddComponent<CameraBrain>();
    }
    Scene& scene() { return engine->ActiveScene(); }

    // A still virtual camera (no targets) at `position`, turned `yaw` degrees, with a lens.
    VirtualCamera& Still(const std::string& name, int priority, glm::vec3 position, float yaw, float fov, float farClip) {
        GameObject& go = scene().CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles({0, yaw, 0});
        auto* vcam = go.AddComponent<VirtualCamera>();
        vcam->priority = priority;
        vcam->lens.fieldOfView = fov;
        vcam->lens.farClip = farClip;
        return *vcam;
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    // Where the real camera is, after any blend, as opposed to the transform of a virtual camera.
    glm::vec3 Shown() const { return camera->GetTransform().Position(); }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, HigherPriorityTakesOverWithAnEasedBlendOfPoseAndLens) {
    VirtualCamera& a = Still("A", 10, {0, 0, 0}, 0, 40, 500);
    // The lower priority keeps B waiting until it is raised below.
    VirtualCamera& b = Still("B", 5, {10, 0, 0}, 90, 80, 1500);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_FALSE(brain->IsBlending()) << "the first live camera is cut to";
    ExpectNear(Shown(), {0, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

    b.priority = 20;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(Shown(), {0, 0, 0}, 1e-5f, "the blend starts from what was shown");

    // Ease in-out: a quarter of the time covers less than a quarter of the way.
    Frames(7);
    const float quarter = Shown().x / 10;
    EXPECT_GT(quarter, 0.05f);
    EXPECT_LT(quarter, 0.2f);

    Frames(8); // 0.25 s of the 0.5 s blend
    // 15 steps of 1/60 s are half of the blend, where the ease is also at one half. The lens goes
    // with the pose: (40 + 80) / 2 = 60 and (500 + 1500) / 2 = 1000, and the yaw is 45.
    ExpectNear(Shown(), {5, 0, 0}, 1e-3f, "halfway through the blend");
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-2f);
    EXPECT_NEAR(camera->farClip, 1000, 0.2f);
    EXPECT_NEAR(AngleBetween(camera->GetTransform().Rotation(), Transform::EulerToQuat({0, 45, 0})), 0, 0.1f);

    // These bring the blend to its full 30 steps. From here the values must be those of B, with no
    // rest of A.
    Frames(15);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), {10, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
    EXPECT_FLOAT_EQ(camera->farClip, 1500);
    EXPECT_NEAR(AngleBetween(camera->GetTransform().Rotation(), b.GetTransform().Rotation()), 0, 0.05f);
}

TEST_F(CameraRigTest, TiesGoToTheMostRecentlyActivatedCamera) {
    VirtualCamera& a = Still("A", 10, {0, 0, 0}, 0, 60, 1000);
    VirtualCamera& b = Still("B", 10, {5, 0, 0}, 0, 60, 1000);
    Still("Low", 3, {9, 0, 0}, 0, 60, 1000);
    Frames(1);
    // B was added after A, so it is the newer of the two at priority 10. Low is newer still, but
    // priority counts first.
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);

    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a) << "switched on again, so now the newest";

    // Disabling the component alone, with its object still on, is enough to take the camera out of
    // the choice.
    a.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    b.GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera()->Name(), "Low") << "a lower priority only when nothing higher is on";
}

// Each scene keeps its own virtual cameras: a camera of another engine's scene is neither updated
// nor chosen here, and switching it on does not make it the newest here.
TEST_F(CameraRigTest, EachSceneChoosesAmongItsOwnCameras) {
    VirtualCamera& here = Still("Here", 10, {0, 0, 0}, 0, 60, 1000);
    // The second engine never runs a frame here, yet its camera is already registered with its own
    // scene when it is added.
    auto other = test::MakeEngine();
    GameObject& go = other->ActiveScene().CreateObject("There");
    go.GetTransform().SetPosition({50, 0, 0});
    VirtualCamera& there = *go.AddComponent<VirtualCamera>();
    there.priority = 10;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &here);
    EXPECT_EQ(VirtualCamera::Highest(other->ActiveScene()), &there);
    ASSERT_EQ(VirtualCamera::Active(scene()).size(), 1u);
    // Both are the first camera activated in their scenes. With one shared counter the two numbers
    // would differ.
    EXPECT_EQ(here.ActivationOrder(), there.ActivationOrder()) << "each scene counts its own activations";
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
}

TEST_F(CameraRigTest, ChangingCameraMidBlendStartsFromWhatIsOnScreen) {
    VirtualCamera& a = Still("A", 10, {0, 0, 0}, 0, 40, 1000);
    VirtualCamera& b = Still("B", 5, {10, 0, 0}, 0, 80, 1000);
    Frames(1);
    b.priority = 20;
    // The first of these frames shows the start and the other 15 cover half of the blend, which
    // puts the camera at x = 5.
    Frames(16);
    const glm::vec3 before = Shown();
    ASSERT_NEAR(before.x, 5, 1e-3f);

    b.priority = 0; // back to A while halfway
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    // The new blend must start at the pose shown, x = 5. Starting from the pose of B would jump to
    // 10.
    ExpectNear(Shown(), before, 1e-4f, "no jump when the blend is turned round");
    Frames(15);
    // Half of the new blend, from 5 towards 0. Had the old blend merely been run backwards, the
    // camera would already be at 0.
    ExpectNear(Shown(), {2.5f, 0, 0}, 1e-3f, "a full new blend from the halfway point");
    Frames(15);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), {0, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

    // A destroyed source keeps its last pose for the rest of the blend.
    b.priority = 20;
    Frames(16);
    // B is destroyed when the camera is halfway to it. A is then the highest left, so the view has
    // to return from a pose that no living camera holds.
    Destroy(b.GetGameObject());
    Frames(1);
    const glm::vec3 afterLoss = Shown();
    Frames(1);
    // The step is small because an eased blend starts slowly; a cut to A would move the camera
    // about 5 units.
    ExpectNear(Shown(), afterLoss, 0.6f, "the blend goes on smoothly");
    // More than the 30 frames a full blend needs, so it is over whatever the exact frame it
    // started on.
    Frames(40);
    ExpectNear(Shown(), {0, 0, 0}, 1e-5f);
}

TEST_F(CameraRigTest, ZeroOrBadBlendTimeCuts) {
    for (float blendTime : {0.0f, -1.0f, std::nanf("")}) {
        test::LogCapture log;
        // Starts over with a new engine, so that each blend time is seen by a brain that has not
        // yet run. SetUp also renews the camera and brain pointers, which would otherwise dangle.
        engine.reset();
        SetUp();
        brain->defaultBlendTime = blendTime;
        Still("A", 10, {0, 0, 0}, 0, 60, 1000);
        VirtualCamera& b = Still("B", 5, {10, 0, 0}, 0, 60, 1000);
        Frames(1);
        b.priority = 20;
        Frames(1);
        EXPECT_FALSE(brain->IsBlending()) << blendTime;
        ExpectNear(Shown(), {10, 0, 0}, 1e-5f);
        // 0 is a valid way to ask for cuts and logs nothing. A negative time and NaN cut as well,
        // with one error each; NaN compares unequal to 0 and so falls on the side of 1.
        EXPECT_EQ(log.Errors().size(), blendTime == 0.0f ? 0u : 1u) << blendTime;
    }
}

// One rig and its target. The expected position is the target's position, plus the offset turned
// by the target's yaw, minus the camera's forward axis times the distance.
struct FramingCase {
    const char* name;
    glm::vec3 targetPosition;
    float targetYaw;
    glm::vec3 offset;
    glm::vec3 cameraEuler;
    float distance;
    glm::vec3 expected;
};

TEST_F(CameraRigTest, FramingKeepsTheTrackedPointAheadAtTheCameraDistance) {
    // In the pitched case the forward axis is (0, -0.5, 0.866). Going back 10 along it from (3, 0,
    // 0) gives (3, 5, -8.66). In the offset case the tracked point is (1, 2, 20), and 8 back along
    // z gives (1, 2, 12).
    const FramingCase cases[] = {
        {"straight behind", {0, 0, 20}, 0, {0, 0, 0}, {0, 0, 0}, 8, {0, 0, 12}},
        // The offset turns with the target: its local +z points along world +x at yaw 90.
        {"offset in target axes", {0, 0, 20}, 90, {0, 2, 1}, {0, 0, 0}, 8, {1, 2, 12}},
        // Pitched 30 degrees down, the camera stands up and back along its own forward axis.
        {"pitched camera", {3, 0, 0}, 0, {0, 0, 0}, {30, 0, 0}, 10, {3, 5, -8.660254f}},
        {"zero distance", {1, 2, 3}, 0, {0, 0, 0}, {0, 0, 0}, 0, {1, 2, 3}},
    };
    brain->defaultBlendTime = 0; // each case cuts to its rig
    for (const FramingCase& c : cases) {
        GameObject& target = scene().CreateObject(std::string("Target ") + c.name);
        target.GetTransform().SetPosition(c.targetPosition);
        target.GetTransform().SetEulerAngles({0, c.targetYaw, 0});
        GameObject& go = scene().CreateObject(std::string("Rig ") + c.name);
        go.GetTransform().SetEulerAngles(c.cameraEuler);
        auto* vcam = go.AddComponent<VirtualCamera>();
        vcam->priority = 100;
        vcam->follow = &target.GetTransform();
        vcam->framing.cameraDistance = c.distance;
        vcam->framing.trackedObjectOffset = c.offset;
        Frames(1);
        ExpectNear(go.GetTransform().Position(), c.expected, 1e-4f, c.name);
        ExpectNear(Shown(), c.expected, 1e-4f, c.name);
        // Removed at once, so that this rig cannot compete at priority 100 in the next case's
        // frame. The target may stay, since it is no camera.
        DestroyImmediate(go);
    }
}

TEST_F(CameraRigTest, DampingTrailsTheTargetTheSameAtAnyFrameRate) {
    auto makeRig = [this](const std::string& name) -> VirtualCamera& {
        GameObject& target = scene().CreateObject(name + " target");
        auto* vcam = scene().CreateObject(name).AddComponent<VirtualCamera>();
        vcam->follow = &target.GetTransform();
        vcam->framing.cameraDistance = 5;
        // Damping on the depth axis alone, so x shows the undamped case in the same run.
        vcam->framing.damping = {0, 0, 1};
        return *vcam;
    };
    VirtualCamera& fast = makeRig("Fast");
    VirtualCamera& slow = makeRig("Slow");
    // UpdateRig is called without engine frames, so that the two rigs can be stepped at different
    // rates.
    fast.UpdateRig(kFrame);
    slow.UpdateRig(kFrame);
    ExpectNear(fast.GetTransform().Position(), {0, 0, -5}, 1e-5f, "the first update places the camera at once");

    // The rigs should now stand at z = 10 - 5 = 5 but are at -5, a gap of 10.
    for (VirtualCamera* v : {&fast, &slow}) v->follow->SetPosition({4, 0, 10});
    for (int i = 0; i < 30; ++i) fast.UpdateRig(1 / 60.0f);
    // 15 steps of 1/30 s cover the same half second as the 30 steps above.
    for (int i = 0; i < 15; ++i) slow.UpdateRig(1 / 30.0f);
    const glm::vec3 p = fast.GetTransform().Position();
    EXPECT_NEAR(p.x, 4, 1e-5f) << "no damping across";
    // The part of the gap left is 0.01^(t / damping). At 0.5 s that is 0.1 of 10, so z is 4.
    // Powers multiply, so the size of the steps makes no difference.
    EXPECT_NEAR(p.z, 5 - 1.0f, 1e-3f) << "half the damping time closes 90% of the gap";
    ExpectNear(slow.GetTransform().Position(), p, 1e-3f, "frame rate does not change the path");
    for (int i = 0; i < 30; ++i) fast.UpdateRig(1 / 60.0f);
    // After a full second 1% is left, 0.1 of the original 10.
    EXPECT_NEAR(fast.GetTransform().Position().z, 5 - 0.1f, 1e-3f) << "99% after the damping time";

    // Snap: the next update ignores damping (after a teleport).
    fast.follow->SetPosition({0, 0, 100});
    fast.Snap();
    fast.UpdateRig(kFrame);
    // The whole jump is made in one update: 100 - 5 = 95, where damping would have left the camera
    // far behind.
    ExpectNear(fast.GetTransform().Position(), {0, 0, 95}, 1e-4f);
}

TEST_F(CameraRigTest, LookAtTurnsTheCameraToItsTarget) {
    GameObject& target = scene().CreateObject("Target");
    target.GetTransform().SetPosition({10, 0, 0});
    auto* vcam = scene().CreateObject("Aiming").AddComponent<VirtualCamera>();
    // Without a follow target the camera stays at the origin and only turns, so it must face along
    // +x.
    vcam->lookAt = &target.GetTransform();
    Frames(1);
    ExpectNear(camera->GetTransform().Forward(), {1, 0, 0}, 1e-4f);
}

TEST_F(CameraRigTest, NoiseIsRepeatableSmoothAndWithinItsAmplitude) {
    auto shaky = [this](const std::string& name, int seed) -> VirtualCamera& {
        auto* vcam = scene().CreateObject(name).AddComponent<VirtualCamera>();
        vcam->noise.amplitudeGain = 2;
        vcam->noise.frequencyGain = 1.5f;
        vcam->noise.frequency = 0.5f;
        vcam->noise.positionAmplitude = {0.1f, 0.2f, 0};
        vcam->noise.rotationAmplitude = {1, 2, 0.5f};
        vcam->noise.seed = seed;
        return *vcam;
    };
    VirtualCamera& one = shaky("One", 7);
    VirtualCamera& twin = shaky("Twin", 7);
    VirtualCamera& other = shaky("Other", 8);
    // The gain multiplies the amplitude of each axis, so the limits are 0.2, 0.4 and 0.
    const glm::vec3 posBound = 2.0f * glm::vec3(0.1f, 0.2f, 0);
    glm::vec3 reached{0};
    glm::vec3 previous{0};
    float largestStep = 0;
    bool differs = false;
    // 50 seconds, or about 37 cycles at 0.75 a second, which is long enough for the shake to get
    // near its limits.
    for (int i = 0; i < 3000; ++i) {
        for (VirtualCamera* v : {&one, &twin, &other}) v->UpdateRig(kFrame);
        // The shake is in State() while the transform keeps the steady pose, so their difference
        // is the shake alone.
        const glm::vec3 offset = one.State().position - one.GetTransform().Position();
        ASSERT_EQ(one.State().position, twin.State().position) << "same seed, same shake, frame " << i;
        ASSERT_EQ(one.State().rotation, twin.State().rotation);
        differs = differs || one.State().position != other.State().position;
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::abs(offset[axis]), posBound[axis] + 1e-6f) << "axis " << axis << ", frame " << i;
            reached[axis] = std::max(reached[axis], std::abs(offset[axis]));
        }
        // Turns about three axes combined cannot exceed the sum of their angles, here 2 * 3.5 = 7
        // degrees.
        EXPECT_LE(AngleBetween(one.State().rotation, one.GetTransform().Rotation()), 2.0f * (1 + 2 + 0.5f) + 1e-3f);
        // The first frame has no measured offset before it, so no step is taken from it.
        if (i > 0) largestStep = std::max(largestStep, glm::length(offset - previous));
        previous = offset;
    }
    EXPECT_TRUE(differs) << "another seed shakes differently";
    EXPECT_GT(reached.x, 0.5f * posBound.x) << "the shake uses most of its range";
    EXPECT_GT(reached.y, 0.5f * posBound.y);
    // An axis with zero amplitude must not move at all, hence the exact comparison.
    EXPECT_EQ(reached.z, 0.0f);
    // 0.75 cycles per second over a 0.8 m range: a smooth signal moves at most about 6 cm per
    // frame, where independent values each frame would jump tens of centimetres.
    EXPECT_LT(largestStep, 0.06f);

    one.noise.amplitudeGain = 0;
    one.UpdateRig(kFrame);
    EXPECT_EQ(one.State().position, one.GetTransform().Position()) << "gain 0 switches the shake off";
}

TEST_F(CameraRigTest, OutOfRangeEditorValuesAreReportedOnceAndRepaired) {
    test::LogCapture log;
    auto* vcam = scene().CreateObject("Broken").AddComponent<VirtualCamera>();
    vcam->lens.fieldOfView = -5;
    vcam->lens.nearClip = 0;
    // One negative axis makes the whole damping vector count as a single error.
    vcam->framing.damping = {0.5f, -1, 0.5f};
    Frames(3);
    // Three bad fields over three frames give three errors, so a field is not reported again on
    // later frames. The assertion also protects the indexing below.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("'Broken'"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("lens.fieldOfView"), std::string::npos);
    EXPECT_NE(log.Errors()[2].find("framing.damping"), std::string::npos);
    EXPECT_GT(camera->fieldOfView, 0);
    EXPECT_GT(camera->nearClip, 0);

    vcam->lens.farClip = std::nanf(""); // values written while running are kept in range silently
    Frames(1);
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(std::isfinite(camera->farClip));
    // It is not enough to replace NaN by some number; the far plane must also stay beyond the near
    // one.
    EXPECT_GT(camera->farClip, camera->nearClip);
}

TEST(CameraRigFileTest, ASceneFileSetsEveryStage) {
    const auto root = std::filesystem::temp_directory_path() / ("vesk-camera-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // References are given by object name. The two components set many fields that differ from the
    // values checked in other tests, so reading them back shows that the file was applied.
    std::ofstream(root / "scenes" / "Rig.json") << R"({"objects": [
        {"name": "Player", "transform": {"position": [0, 0, 50]}},
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlendTime": 1.5, "blendEase": "Linear"}]},
        {"name": "Chase", "components": [{"type": "VirtualCamera", "priority": 12, "follow": {"ref": "Player"}, "lookAt": {"ref": "Player"},
            "lens": {"fieldOfView": 70, "farClip": 800},
            "framing": {"cameraDistance": 6, "trackedObjectOffset": [0, 1, 0], "damping": [0, 0, 0]},
            "noise": {"amplitudeGain": 0.5, "frequencyGain": 2, "seed": 3}}]}]})";
    {
        // The inner scope destroys the engine before the folder it was given is deleted.
        auto engine = test::MakeEngine(root.string());
        engine->Scenes().LoadSceneNow("Rig");
        engine->Frame(kFrame);
        auto* brain = engine->ActiveScene().Find("Main Camera")->GetComponent<CameraBrain>();
        auto* vcam = engine->ActiveScene().Find("Chase")->GetComponent<VirtualCamera>();
        EXPECT_FLOAT_EQ(brain->defaultBlendTime, 1.5f);
        EXPECT_EQ(brain->blendEase, Ease::Linear);
        EXPECT_EQ(vcam->priority, 12);
        EXPECT_EQ(vcam->follow.Get(), &engine->ActiveScene().Find("Player")->GetTransform());
        EXPECT_FLOAT_EQ(vcam->noise.frequencyGain, 2);
        EXPECT_EQ(vcam->noise.seed, 3);
        // The player at z = 50, raised by 1, minus a distance of 6 gives (0, 1, 44). This is the
        // position for a camera facing straight along z, so in this first frame framing works with
        // the rotation from before lookAt tilts the camera down.
        ExpectNear(vcam->GetTransform().Position(), {0, 1, 44}, 1e-4f);
        // The lens is already complete after one frame despite the 1.5 s blend time, because the
        // first live camera is cut to.
        EXPECT_FLOAT_EQ(engine->ActiveScene().Find("Main Camera")->GetComponent<Camera>()->fieldOfView, 70);
    }
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace vesk
