/*
 * Checks components that change a camera's distance or targets: timed zooms, trigger zones, and
 * parts that bind or attach themselves at the start. Hub builds a camera whose zoom runs through
 * the local x of a carrier object, Zone places a trigger at x = 5, and Rider sends a body through
 * it from the origin. When that body is a player, a zone asks the hub for a relative zoom, ends
 * the follow or slows time. Tests advance in frames of 1/60 s and read the camera afterwards, with
 * tolerances that leave room for a frame of lag.
 */
#include <gtest/gtest.h>

#include <string>

#include "cameras/AnimatedZoomHub.h"
#include "cameras/AttachSelfToCameraOnStart.h"
#include "cameras/CameraDistanceAnimation.h"
#include "cameras/CameraDistanceModificator.h"
#include "cameras/CameraPlayerAutoFollow.h"
#include "cameras/CameraUnfollowOnTrigger.h"
#include "cameras/CameraZoomRelativeToVelocity.h"
#include "cameras/EzyCamera.h"
#include "cameras/SlowMoOnTrigger.h"
#include "cameras/ZoomOutOnTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/Player.h"
#include "tests/cameras/CamerasFixture.h"

namespace vesk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ZoomTriggersTest : public test::CamerasFixture {
protected:
    void RunSeconds(float seconds) {
        // Rounds to whole frames; 0.25 s is 15 of them.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine->Frame(kFrame);
    }
    /// The zoom hub on a camera at distance 10, with its carrier; switched on.
    AnimatedZoomHub& Hub(bool withCarrier = true) {
        GameObject& go = CameraObject("ZoomCam");
        go.GetComponent<VirtualCamera>()->framing.cameraDistance = 10.0f;
        auto& hub = *go.AddComponent<AnimatedZoomHub>();
        if (withCarrier) hub._virtualBlendable = &scene().CreateObject("Carrier").GetTransform();
        go.SetActive(true);
        return hub;
    }
    /// A trigger zone at x = 5 carrying T, switched on.
    template <class T>
    T& Zone() {
        GameObject& go = scene().CreateObject("Zone");
        go.GetTransform().SetPosition({5, 0, 0});
        // Off while the collider gets its size and trigger flag, so it goes live complete. Callers
        // set the fields of T after this returns, before the next frame.
        go.SetActive(false);
        auto& box = *go.AddComponent<BoxCollider>();
        // One unit wide along x, so the zone spans 4.5 to 5.5.
        box.SetSize({1, 4, 4});
        box.SetIsTrigger(true);
        T& zone = *go.AddComponent<T>();
        go.SetActive(true);
        return zone;
    }
    /// A body at the origin flying along +x at 10 m/s through the zones, a Player or not.
    GameObject& Rider(bool isPlayer) {
        Rigidbody& body = MovingBody({10, 0, 0});
        GameObject& go = body.GetGameObject();
        // With radius 0.5 the sphere meets the zone when its centre is at x = 4, after 0.4 s, and
        // is clear of it past x = 6.
        go.AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (isPlayer) go.AddComponent<Player>();
        return go;
    }
};

TEST_F(ZoomTriggersTest, ZoomRequestsOverlapAndAddUp) {
    AnimatedZoomHub& hub = Hub();
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(hub._virtualBlendable->LocalPosition().x, 10.0f) << "the carrier starts at the camera distance";
    hub.AddRelativeZoom(5.0f, 1.0f);
    RunSeconds(0.5f);
    hub.AddRelativeZoom(5.0f, 1.0f);
    // Two tweens of 5 units per second move 10 / 60 = 0.17 in one frame, so the tolerance of 0.2
    // allows a single frame of lag.
    RunSeconds(0.25f);
    // 3.75 of the first and 1.25 of the second, a frame behind the tweens.
    EXPECT_NEAR(hub.Zoom(), 15.0f, 0.2f) << "both requests run at once";
    // Both tweens run out in this second, so lag no longer counts and the tolerance can be tight.
    RunSeconds(1.0f);
    EXPECT_NEAR(hub.Zoom(), 20.0f, 1e-3f) << "two requests of 5 raise the distance by 10";
    RunSeconds(0.5f);
    EXPECT_NEAR(hub.Zoom(), 20.0f, 1e-3f) << "finished requests hold the distance";
}

TEST_F(ZoomTriggersTest, HubLeavesTheSpeedZoomAloneUntilItsFirstRequestThenZoomsFromThere) {
    AnimatedZoomHub& hub = Hub();
    hub._updateType = UpdateType::LateUpdate; // after the speed zoom's update, as in the game scene
    auto& speedZoom = *hub.GetGameObject().AddComponent<CameraZoomRelativeToVelocity>();
    speedZoom._target = Rider(false).GetComponent<Rigidbody>();
    speedZoom._data = {{0, 20}, {10, 20}, 1.0f}; // 10 m/s: a distance of 15, at once
    RunSeconds(0.2f);
    EXPECT_NEAR(hub.Zoom(), 15.0f, 1e-3f) << "the speed zoom moves the camera while no zoom was asked for";
    // The request starts from the live distance of 15. Starting from the 10 the camera was built
    // with would end at 14.
    hub.AddRelativeZoom(4.0f, 0.1f);
    // Left on, it would go on driving the distance to 15 in each Update, against the hub.
    speedZoom.SetEnabled(false);
    RunSeconds(0.3f);
    EXPECT_NEAR(hub.Zoom(), 19.0f, 1e-3f) << "the zoom adds to the distance the camera had";
}

TEST_F(ZoomTriggersTest, HubPlaysItsDebugZoomAtStartWithItsEase) {
    // Built by hand because Hub() switches the object on before it returns, and the start zoom has
    // to be configured before that.
    GameObject& go = CameraObject("ZoomCam");
    go.GetComponent<VirtualCamera>()->framing.cameraDistance = 10.0f;
    auto& hub = *go.AddComponent<AnimatedZoomHub>();
    hub._virtualBlendable = &scene().CreateObject("Carrier").GetTransform();
    hub._playAtStart = true;
    // Relative to the camera's distance: 10 - 4 = 6 at the end and 8 half way. One frame of lag is
    // 4 / 60 = 0.07, inside the tolerance of 0.1.
    hub._to = -4.0f;
    hub._duration = 1.0f;
    hub._updateType = UpdateType::LateUpdate;
    go.SetActive(true);
    RunSeconds(0.5f);
    EXPECT_NEAR(hub.Zoom(), 8.0f, 0.1f) << "linear by default: half way at half time";
    RunSeconds(0.6f);
    EXPECT_NEAR(hub.Zoom(), 6.0f, 1e-3f);
}

TEST_F(ZoomTriggersTest, HubWithoutCarrierReportsOnceAndLeavesTheDistance) {
    test::LogCapture log;
    AnimatedZoomHub& hub = Hub(false);
    engine->RunFrames(1);
    // This request comes when the hub already runs without a carrier; it must neither move the
    // camera nor log a second error.
    hub.AddRelativeZoom(5.0f, 0.1f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(hub.Zoom(), 10.0f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("_virtualBlendable"), std::string::npos) << log.Errors()[0];
}

TEST_F(ZoomTriggersTest, StartDistanceAnimationWaitsItsDelayOrNeverRuns) {
    struct Case {
        float startDelay;
        float at;       // seconds after the start
        float expected; // camera distance then, from 10 towards 20 over 1 s
    };
    // Here _to is the final distance, not an amount to add as in the hub. With a delay of 1 s, a
    // reading at 1.5 s is half way through the run: 10 + 0.5 * 10 = 15.
    const Case cases[] = {
        {-1.0f, 3.0f, 10.0f}, // below 0: no animation
        {0.0f, 0.5f, 15.0f},  // from the first frame
        {0.0f, 1.5f, 20.0f},
        {1.0f, 0.9f, 10.0f},  // still waiting
        {1.0f, 1.5f, 15.0f},
    };
    for (const Case& c : cases) {
        StartEngine();
        GameObject& go = CameraObject();
        go.GetComponent<VirtualCamera>()->framing.cameraDistance = 10.0f;
        auto& animation = *go.AddComponent<CameraDistanceAnimation>();
        animation._startDelay = c.startDelay;
        animation._to = 20.0f;
        animation._duration = 1.0f;
        go.SetActive(true);
        RunSeconds(c.at);
        // One frame moves the distance by 10 / 60 = 0.17, so 0.25 leaves room for the frame in
        // which the run begins.
        EXPECT_NEAR(go.GetComponent<VirtualCamera>()->framing.cameraDistance, c.expected, 0.25f)
            << "delay " << c.startDelay << " at " << c.at << " s";
    }
}

TEST_F(ZoomTriggersTest, DistanceModificatorAddsToTheSceneCamera) {
    GameObject& cam = CameraObject();
    cam.GetComponent<VirtualCamera>()->framing.cameraDistance = 12.0f;
    cam.AddComponent<EzyCamera>();
    cam.SetActive(true);
    // It sits on an object of its own and still reaches the EzyCamera of the scene: 12 + 3.5 =
    // 15.5.
    scene().CreateObject("Extra").AddComponent<CameraDistanceModificator>()->_additionalZoom = 3.5f;
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(cam.GetComponent<EzyCamera>()->Zoom(), 15.5f) << "added once, not every frame";

    // Created after the first half, so the count covers only the scene that has no camera.
    test::LogCapture log;
    StartEngine();
    scene().CreateObject("Extra").AddComponent<CameraDistanceModificator>();
    engine->RunFrames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no EzyCamera"), std::string::npos) << log.Errors()[0];
}

TEST_F(ZoomTriggersTest, ZoneTriggersReactToThePlayerAndNotToARival) {
    test::LogCapture log; // the bare player reports what it lacks
    for (bool isPlayer : {true, false}) {
        StartEngine();
        AnimatedZoomHub& hub = Hub();
        VirtualCamera& vcam = *hub.GetComponent<VirtualCamera>();
        GameObject& rider = Rider(isPlayer);
        // The camera gets a target first, so that losing it can be seen.
        vcam.follow = &rider.GetTransform();
        auto& speedZoom = *hub.GetGameObject().AddComponent<CameraZoomRelativeToVelocity>();
        speedZoom._target = rider.GetComponent<Rigidbody>();
        speedZoom._data = {{0, 100}, {10, 10}, 0.0f}; // holds the distance while on
        auto& zoomOut = Zone<ZoomOutOnTrigger>();
        // Added to the distance of 10, so the player's run ends at 14.
        zoomOut._to = 4.0f;
        zoomOut._duration = 0.2f;
        // The three zones share x = 5, so a single ride passes through all of them.
        Zone<CameraUnfollowOnTrigger>();
        Zone<SlowMoOnTrigger>();
        RunSeconds(1.0f); // the rider passes x = 5 after half a second
        const char* who = isPlayer ? "player" : "rival";
        EXPECT_NEAR(hub.Zoom(), isPlayer ? 14.0f : 10.0f, 1e-3f) << who;
        EXPECT_EQ(speedZoom.Enabled(), !isPlayer) << who << ": the speed zoom stops only for the player";
        EXPECT_EQ(vcam.follow.Get() == nullptr, isPlayer) << who;
        EXPECT_EQ(engine->GetTime().TimeScale() < 1.0f, isPlayer) << who << ": slow motion";
        // Only passing the zone is required, not the full 10 units, since time may be slowed for
        // part of the ride.
        EXPECT_GT(rider.GetTransform().Position().x, 5.0f) << who << " rides on";
    }
    // The log also holds the bare player's own errors, so only those that name a Zone object
    // matter here.
    for (const std::string& error : log.Errors())
        EXPECT_EQ(error.find("Zone"), std::string::npos) << "the zones found what they need: " << error;
}

TEST_F(ZoomTriggersTest, ZoomZoneActsOncePerRideInOfAPlayerWithSeveralColliders) {
    test::LogCapture log; // the bare player reports what it lacks
    AnimatedZoomHub& hub = Hub();
    GameObject& rider = Rider(true);
    // The box reaches 1 ahead of the centre and the sphere 0.5, so they meet the zone at x = 3.5
    // and x = 4. The box is still inside when the sphere arrives, and the zone must treat both as
    // one entry.
    rider.AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 0.5f}); // enters a step before the sphere
    auto& zoomOut = Zone<ZoomOutOnTrigger>();
    zoomOut._to = 4.0f;
    zoomOut._duration = 0.1f;
    RunSeconds(1.0f);
    EXPECT_NEAR(hub.Zoom(), 14.0f, 1e-3f) << "both colliders entered: one zoom";
    // The rider is near x = 10 and both colliders have left the zone. Turned round, it crosses the
    // zone again on its way back to the origin: 14 + 4 = 18.
    rider.GetComponent<Rigidbody>()->SetVelocity({-10, 0, 0});
    RunSeconds(1.0f);
    EXPECT_NEAR(hub.Zoom(), 18.0f, 1e-3f) << "riding back in after leaving zooms again";
}

TEST_F(ZoomTriggersTest, AutoFollowBindsThePlayerAndAttachPlacesUnderTheCamera) {
    test::LogCapture log; // the bare player reports what it lacks
    GameObject& player = scene().CreateObject("Player");
    player.AddComponent<Player>();
    GameObject& cam = CameraObject();
    auto& autoFollow = *cam.AddComponent<CameraPlayerAutoFollow>();
    // One flag off and the other on shows that each target is bound by its own flag.
    autoFollow._follow = false;
    autoFollow._lookAt = true;
    cam.SetActive(true);

    GameObject& view = scene().CreateObject("View");
    // Away from the origin, so local and world positions differ: an overlay that kept its place at
    // the origin would end up with the local position (-1, -2, -3).
    view.GetTransform().SetPosition({1, 2, 3});
    view.AddComponent<Camera>();
    GameObject& overlay = scene().CreateObject("Overlay");
    auto& attach = *overlay.AddComponent<AttachSelfToCameraOnStart>();
    // With this off, the local position under the camera comes from swift.
    attach._isZeroLocalPosition = false;
    attach.swift = {0, 0, 2};
    engine->RunFrames(1);

    const VirtualCamera& vcam = *cam.GetComponent<VirtualCamera>();
    EXPECT_FALSE(vcam.follow);
    EXPECT_EQ(vcam.lookAt.Get(), &player.GetTransform());
    EXPECT_EQ(overlay.GetTransform().Parent(), &view.GetTransform());
    EXPECT_EQ(overlay.GetTransform().LocalPosition(), glm::vec3(0, 0, 2));
}

} // namespace
} // namespace vesk
