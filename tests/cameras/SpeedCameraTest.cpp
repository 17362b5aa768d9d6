/*
 * Checks the camera parts that turn a body's velocity into follow distance and field of view, plus
 * the small components around them. Zoomer and Fov each build a camera rig tied to a moving body
 * and switch it on; a test then runs frames and reads Zoom() or Output(). Both follow the same
 * path: the speed is placed within an input range, mapped to an output range and approached by a
 * fraction of the remaining gap per step. Other tests cover the kind of update, components that
 * lack a required part, non-finite data and loading from a scene file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cameras/AdjustSeeDistanceOnFps.h"
#include "cameras/CameraZoomRelativeToVelocity.h"
#include "cameras/EzyCamera.h"
#include "cameras/SetCameraPriorityAfter.h"
#include "cameras/SetCameraPriorityOnGameRun.h"
#include "cameras/SetCameraPriorityOnGameWin.h"
#include "cameras/VelocityToFov.h"
#include "platform/data/SceneFile.h"
#include "tests/cameras/CamerasFixture.h"
#include "utilities/FpsCounter.h"

namespace vesk {
namespace {

class SpeedCameraTest : public test::CamerasFixture {
protected:
    // Builds a rig whose goal distance runs from 10 to 20 over velocityRange. The start distance
    // and the data are set while the object is still off, so the first step already uses them.
    CameraZoomRelativeToVelocity& Zoomer(const glm::vec3& velocity, glm::vec2 velocityRange, float lerpTime,
                                         float startDistance, UpdateType kind = UpdateType::Update) {
        GameObject& go = CameraObject();
        go.GetComponent<VirtualCamera>()->framing.cameraDistance = startDistance;
        auto& zoom = *go.AddComponent<CameraZoomRelativeToVelocity>();
        zoom._target = &MovingBody(velocity);
        zoom._updateType = kind;
        zoom._data = {velocityRange, {10.0f, 20.0f}, lerpTime};
        go.SetActive(true);
        return zoom;
    }
    // Builds a rig whose goal field of view runs from 60 to 80 over input. The lens keeps its
    // default, so a result with lerpTime below 1 depends on that default, which the eased case
    // takes to be 60.
    VelocityToFov& Fov(const glm::vec3& velocity, glm::vec2 input, float lerpTime = 1.0f) {
        GameObject& go = CameraObject();
        auto& fov = *go.AddComponent<VelocityToFov>();
        fov._target = &MovingBody(velocity);
        fov._updateType = UpdateType::Update;
        fov._data = {input, {60.0f, 80.0f}, lerpTime};
        go.SetActive(true);
        return fov;
    }
};

TEST_F(SpeedCameraTest, FollowDistanceEasesTowardTheDistanceForTheSpeed) {
    struct Case {
        glm::vec3 velocity;
        glm::vec2 velocityRange;
        float lerpTime;
        float expected; // distance after one update, starting from 12
    };
    // Speed 40 in 20..60 lies half way, so the goal is 15, and a lerpTime of 1 lands on it from
    // 12. With 0.5 the step covers half of the gap of 3 and gives 13.5. An inverted range fits the
    // same formula: speed 80 gives (80 - 60) / (20 - 60) = -0.5, which is clamped to 0 and so to
    // distance 10.
    const Case cases[] = {
        {{40, 0, 0}, {20, 60}, 1.0f, 15.0f},   // middle of the range
        {{80, 0, 0}, {20, 60}, 1.0f, 20.0f},   // above the range: the far end
        {{0, 0, 0}, {20, 60}, 1.0f, 10.0f},    // below the range: the near end
        {{0, 24, -32}, {20, 60}, 1.0f, 15.0f}, // the speed is the length of the velocity
        {{40, 0, 0}, {20, 60}, 0.5f, 13.5f},   // half the gap 12 -> 15
        {{40, 0, 0}, {20, 60}, 3.0f, 15.0f},   // the fraction is clamped to 1
        {{40, 0, 0}, {20, 60}, -1.0f, 12.0f},  // ... and to 0
        {{100, 0, 0}, {30, 30}, 1.0f, 10.0f},  // equal ends: the near distance at any speed
        {{40, 0, 0}, {60, 20}, 1.0f, 15.0f},   // an inverted range still maps its x end to the near distance
        {{80, 0, 0}, {60, 20}, 1.0f, 10.0f},
    };
    // The engine is not restarted between cases, so earlier rigs stay in the scene. A case reads
    // its own rig after exactly one frame, which is one Update step.
    for (const Case& c : cases) {
        auto& zoom = Zoomer(c.velocity, c.velocityRange, c.lerpTime, 12.0f);
        engine->Frame(1.0f / 60);
        EXPECT_NEAR(zoom.Zoom(), c.expected, 1e-4f) << "speed " << glm::length(c.velocity) << ", range ("
                                                    << c.velocityRange.x << ", " << c.velocityRange.y
                                                    << "), lerpTime " << c.lerpTime;
    }
}

TEST_F(SpeedCameraTest, FieldOfViewWidensWithVerticalSpeedEitherWay) {
    struct Case {
        glm::vec3 velocity;
        glm::vec2 input;
        float expected;
    };
    // The size of the vertical speed counts, not its sign: -20 in 0..40 is half way and gives 70,
    // while -90 is past the far end and gives 80.
    const Case cases[] = {
        {{0, 20, 0}, {0, 40}, 70.0f},  {{0, -20, 0}, {0, 40}, 70.0f}, {{0, -90, 0}, {0, 40}, 80.0f},
        {{100, 0, 0}, {0, 40}, 60.0f}, // horizontal speed does not count
        {{0, 30, 0}, {10, 10}, 60.0f}, // equal ends: the low output
    };
    for (const Case& c : cases) {
        auto& fov = Fov(c.velocity, c.input);
        engine->Frame(1.0f / 60);
        EXPECT_NEAR(fov.Output(), c.expected, 1e-4f) << "vertical speed " << c.velocity.y;
        EXPECT_EQ(fov._vcam->lens.fieldOfView, fov.Output()) << "Output is the lens's field of view";
    }
    auto& eased = Fov({0, -40, 0}, {0, 40}, 0.25f);
    engine->Frame(1.0f / 60);
    EXPECT_NEAR(eased.Output(), 65.0f, 1e-4f) << "a quarter of the gap 60 -> 80";
}

TEST_F(SpeedCameraTest, StepsOncePerUpdateOfTheChosenKind) {
    // Fixed steps of 1/32 s; a frame of 1/64 s has none, the next of 7/64 s has four.
    engine->GetTime().SetFixedDeltaTime(1.0f / 32);
    struct Case {
        UpdateType kind;
        int stepsAfterFirst;
        int stepsAfterSecond;
    };
    // The second count is a total, not an addition. The two frames add up to 1/64 + 7/64 = 4/32 s,
    // which is four fixed steps, and a float holds these fractions exactly, so no rounding can
    // lose a step.
    const Case cases[] = {{UpdateType::Update, 1, 2}, {UpdateType::LateUpdate, 1, 2}, {UpdateType::FixedUpdate, 0, 4}};
    for (const Case& c : cases) {
        StartEngine();
        // This has to follow StartEngine, since it is set on the clock of the engine now in use.
        engine->GetTime().SetFixedDeltaTime(1.0f / 32);
        auto& zoom = Zoomer({80, 0, 0}, {20, 60}, 0.5f, 10.0f, c.kind);
        auto& fov = Fov({0, 40, 0}, {0, 40}, 0.5f);
        // Changed after the rig is switched on but before its first frame, which is early enough
        // for the choice to count.
        fov._updateType = c.kind;
        // At lerpTime 0.5 a step halves what is left of the gap, so n steps cover 1 - 0.5^n of it.
        // Four steps cover 0.9375, which takes the distance from 10 to 19.375 and the field of
        // view from 60 to 78.75.
        const auto stepped = [](int steps) { return 1.0f - std::pow(0.5f, static_cast<float>(steps)); };
        engine->Frame(1.0f / 64);
        EXPECT_NEAR(zoom.Zoom(), 10.0f + 10.0f * stepped(c.stepsAfterFirst), 1e-4f) << static_cast<int>(c.kind);
        EXPECT_NEAR(fov.Output(), 60.0f + 20.0f * stepped(c.stepsAfterFirst), 1e-4f) << static_cast<int>(c.kind);
        engine->Frame(7.0f / 64);
        EXPECT_NEAR(zoom.Zoom(), 10.0f + 10.0f * stepped(c.stepsAfterSecond), 1e-4f) << static_cast<int>(c.kind);
        EXPECT_NEAR(fov.Output(), 60.0f + 20.0f * stepped(c.stepsAfterSecond), 1e-4f) << static_cast<int>(c.kind);
    }
}

TEST_F(SpeedCameraTest, EzyCameraReadsAndWritesDistanceAndDrawDistance) {
    GameObject& go = CameraObject();
    auto& ezy = *go.AddComponent<EzyCamera>();
    go.SetActive(true);
    auto& vcam = *go.GetComponent<VirtualCamera>();
    ezy.SetZoom(33.0f);
    ezy.SetDrawDistance(2500.0f);
    EXPECT_EQ(vcam.framing.cameraDistance, 33.0f);
    EXPECT_EQ(vcam.lens.farClip, 2500.0f);
    // Written straight to the camera, past the component: Zoom() has to read the live value, not
    // one remembered from SetZoom.
    vcam.framing.cameraDistance = 7.0f;
    EXPECT_EQ(ezy.Zoom(), 7.0f);
    // Framing() hands out the camera's own struct instead of a copy, so changes made through it
    // reach the camera.
    EXPECT_EQ(ezy.Framing(), &vcam.framing);
}

TEST_F(SpeedCameraTest, ComponentWithoutItsRequiredPartsLogsOnceAndSwitchesOff) {
    struct Case {
        // Class name expected in the log line; it is also part of the object's name.
        std::string label;
        bool withCamera;
        // Adds the parts and returns the component under test, the one that must end up switched
        // off.
        std::function<Component*(GameObject&)> add;
        // Text the error has to contain: the absent component or the unset field.
        std::string missing;
    };
    const std::vector<Case> cases = {
        {"EzyCamera", false, [](GameObject& g) { return g.AddComponent<EzyCamera>(); }, "VirtualCamera"},
        {"CameraZoomRelativeToVelocity", false,
         [](GameObject& g) { return g.AddComponent<CameraZoomRelativeToVelocity>(); }, "VirtualCamera"},
        {"VelocityToFov", false, [](GameObject& g) { return g.AddComponent<VelocityToFov>(); }, "VirtualCamera"},
        {"SetCameraPriorityAfter", false, [](GameObject& g) { return g.AddComponent<SetCameraPriorityAfter>(); },
         "VirtualCamera"},
        {"SetCameraPriorityOnGameRun", false,
         [](GameObject& g) { return g.AddComponent<SetCameraPriorityOnGameRun>(); }, "VirtualCamera"},
        {"SetCameraPriorityOnGameWin", false,
         [](GameObject& g) { return g.AddComponent<SetCameraPriorityOnGameWin>(); }, "VirtualCamera"},
        {"AdjustSeeDistanceOnFps", true,
         [](GameObject& g) {
             // The optimiser needs two helpers. With the counter present, the EzyCamera is the one
             // left to report; the next case swaps the roles.
             g.AddComponent<FpsCounter>();
             return g.AddComponent<AdjustSeeDistanceOnFps>();
         },
         "EzyCamera"},
        {"AdjustSeeDistanceOnFps", true,
         [](GameObject& g) {
             g.AddComponent<EzyCamera>();
             return g.AddComponent<AdjustSeeDistanceOnFps>();
         },
         "FpsCounter"},
        {"CameraZoomRelativeToVelocity", true,
         [](GameObject& g) { return g.AddComponent<CameraZoomRelativeToVelocity>(); }, "_target"},
        {"VelocityToFov", true, [](GameObject& g) { return g.AddComponent<VelocityToFov>(); }, "_target"},
    };
    for (const Case& c : cases) {
        // The capture is new for each case while rigs of earlier cases stay in the scene, so one
        // that went on reporting would push the count above 1.
        test::LogCapture log;
        GameObject& go = CameraObject("Rig of " + c.label, c.withCamera);
        Component* component = c.add(go);
        go.SetActive(true);
        // Over three frames, an error repeated per frame would be counted more than once.
        engine->RunFrames(3);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.label << " without " << c.missing;
        EXPECT_NE(errors[0].find(c.label + " on 'Rig of " + c.label + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.missing), std::string::npos) << errors[0];
        EXPECT_FALSE(component->Enabled()) << c.label << " without " << c.missing;
    }
}

TEST_F(SpeedCameraTest, NonFiniteDataIsReportedInsteadOfPoisoningTheCamera) {
    test::LogCapture log;
    // Comparisons with NaN are false, so a clamp built on them need not stop it, and the distance
    // itself would become NaN.
    auto& zoom = Zoomer({40, 0, 0}, {20, 60}, std::nanf(""), 12.0f);
    // Two frames but one error: the component is off after its first report.
    engine->RunFrames(2);
    EXPECT_EQ(zoom.Zoom(), 12.0f);
    EXPECT_FALSE(zoom.Enabled());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("non-finite"), std::string::npos) << log.Errors()[0];
}

TEST_F(SpeedCameraTest, SpeedCameraLoadsFromASceneFile) {
    // Speed 40 m/s, of which 24 m/s upward; lerp 1 lands on the goals in one step.
    const auto doc = nlohmann::json::parse(R"({"name": "Rig", "children": [
        {"name": "Body", "components": [{"type": "Rigidbody", "useGravity": false}]},
        {"name": "Cam", "components": [
            {"type": "CameraZoomRelativeToVelocity", "_target": {"ref": "Body"}, "_updateType": "FixedUpdate",
             "_data": {"velocityRange": [20, 60], "cameraDistanceRange": [10, 20], "lerpTime": 1}},
            {"type": "VelocityToFov", "_target": {"ref": "Body"}, "_updateType": "LateUpdate",
             "_data": {"input": [0, 48], "output": [50, 90], "lerpTime": 1}},
            {"type": "VirtualCamera"}]}]})");
    test::LogCapture log;
    GameObject& rig = SceneFile::ReadPrefab(doc, scene(), "Rig.json", &engine->Assets());
    auto& body = *rig.GetTransform().Find("Body")->GetGameObject().GetComponent<Rigidbody>();
    GameObject& cam = rig.GetTransform().Find("Cam")->GetGameObject();
    // The length of (32, 24, 0) is 40, half way in 20..60, so the distance is 15. The vertical
    // part, 24 of 48, is half way from 50 to 90, so the field of view is 70. Gravity is off in the
    // JSON, so it does not pull the speed away from these values.
    body.SetVelocity({32, 24, 0});
    engine->RunFrames(2);
    EXPECT_NEAR(cam.GetComponent<CameraZoomRelativeToVelocity>()->Zoom(), 15.0f, 1e-3f);
    EXPECT_NEAR(cam.GetComponent<VelocityToFov>()->Output(), 70.0f, 1e-3f);
    EXPECT_TRUE(log.Errors().empty()) << "a virtual camera listed after its users is found all the same";
}

} // namespace
} // namespace vesk
