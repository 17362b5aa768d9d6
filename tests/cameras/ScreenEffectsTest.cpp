/*
 * Checks effects that are filmed by a camera into a texture and shown on an interface image, along
 * with a pooled confetti fountain and a few small camera components. A play request goes to the
 * hub, which looks for a camera that supports the effect type; that camera's effect objects and
 * the matching image are then switched on for one lifetime. The tests observe this through the
 * active flags, the particle state and the logged errors. Set-up happens in frames, so objects are
 * created first and a frame is run before anything is played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cameras/DepthTexture.h"
#include "cameras/FXCamera.h"
#include "cameras/FXCameraHub.h"
#include "cameras/FXRenderTexture.h"
#include "cameras/FXRenderTextureParticle.h"
#include "cameras/FXRenderTextureType.h"
#include "cameras/FastConfettiMaker.h"
#include "cameras/GetMaterialOfParticleSystemFromParent.h"
#include "cameras/PlayFeedbackOnKey.h"
#include "gameplay/Pool.h"
#include "gameplay/PoolHub.h"
#include "gameplay/PoolMember.h"
#include "gameplay/PoolType.h"
#include "platform/data/AssetDatabase.h"
#include "platform/events/FeedbackPlayer.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "tests/cameras/CamerasFixture.h"

namespace vesk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An effect camera filming one effect object of a one-second type, an interface image of that
// type, and a hub; set up by the first frame.
class ScreenEffectsTest : public test::CamerasFixture {
protected:
    void SetUp() override {
        CamerasFixture::SetUp();
        confetti.lifetime = 1.0f;
        GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& imageObject = scene().CreateObject("Overlay", &canvas.GetTransform());
        image = imageObject.AddComponent<RawImage>();
        imageObject.AddComponent<FXRenderTexture>()->type = &confetti;

        GameObject& cameraObject = scene().CreateObject("FxCamera");
        cameraObject.AddComponent<Camera>()->targetTexture = &texture;
        fxCamera = cameraObject.AddComponent<FXCamera>();
        // The effect object is a child of the camera object, as are the sparks of the late camera
        // below.
        burst = &scene().CreateObject("Burst", &cameraObject.GetTransform());
        burst->AddComponent<FXRenderTextureParticle>()->type = &confetti;
        hub = scene().CreateObject("Hub").AddComponent<FXCameraHub>();
        Run(kFrame);
    }
    void Run(double seconds) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one frame more than asked for.
        const double end = Now() + seconds;
        while (Now() < end - 1e-6) engine->Frame(kFrame);
    }
    double Now() const { return engine->GetTime().GameTime(); }
    GameObject& Image() { return image->GetGameObject(); }
    GameObject& Burst() { return *burst; }
    // Both halves must be on: the object being filmed and the image that displays the texture.
    bool Showing() { return Image().ActiveSelf() && Burst().ActiveSelf(); }

    FXRenderTextureType confetti;
    RenderTexture texture;
    RawImage* image = nullptr;
    GameObject* burst = nullptr;
    FXCamera* fxCamera = nullptr;
    FXCameraHub* hub = nullptr;
};

TEST_F(ScreenEffectsTest, SetUpHandsOutTheTextureAndHidesTheEffects) {
    // The image was given no texture by the fixture, so this one can only have come from the
    // camera's target.
    EXPECT_EQ(image->renderTexture.Get(), &texture);
    EXPECT_FALSE(Image().ActiveSelf());
    EXPECT_FALSE(Burst().ActiveSelf());
    EXPECT_TRUE(fxCamera->HasType(&confetti));
    ASSERT_EQ(hub->_cameras.size(), 1u);
}

TEST_F(ScreenEffectsTest, ReplayWithinTheLifetimeShowsUntilOneLifetimeAfterTheLastPlay) {
    hub->PlayFX(&confetti);
    EXPECT_TRUE(Showing());
    Run(0.6);
    hub->PlayFX(&confetti);
    // With plays at 0 and 0.6 s, the first lifetime ends at 1.0 and the second at 1.6. The checks
    // fall at 1.2 and 1.5, still showing, and at 1.7, hidden.
    Run(0.6);
    EXPECT_TRUE(Showing()) << "the first play's end must not hide the second";
    Run(0.3);
    EXPECT_TRUE(Showing());
    Run(0.2);
    EXPECT_FALSE(Image().ActiveSelf());
    EXPECT_FALSE(Burst().ActiveSelf());
}

TEST_F(ScreenEffectsTest, PlayRestartsTheEffectObjects) {
    auto* particles = Burst().AddComponent<ParticleSystem>();
    // A single burst of five at time zero, with no loop and no steady rate, leaves the start of a
    // cycle as the only source of particles.
    particles->looping = false;
    particles->rateOverTime = 0.0f;
    particles->bursts = {{0.0f, 5}};
    hub->PlayFX(&confetti);
    Run(0.2);
    const int first = particles->ParticleCount();
    EXPECT_GT(first, 0);
    hub->PlayFX(&confetti);
    Run(kFrame);
    // Without a restart the cycle time would be past 0.2 s by now; after one it is about a single
    // frame.
    EXPECT_LT(particles->CycleTime(), 0.1f) << "a replay starts the effect over";
}

TEST_F(ScreenEffectsTest, FailuresAreReportedAndShowNothing) {
    // This type comes from an asset and no camera in the scene films it, so it serves as the
    // unknown type for both the hub and the camera.
    auto* shipped = dynamic_cast<FXRenderTextureType*>(
        engine->Assets().LoadAsset("settings/fx/WinConfetti.json", *TypeRegistry::Get().Find<FXRenderTextureType>()));
    ASSERT_NE(shipped, nullptr);
    {
        // Each failure gets a capture of its own, since the exact comparison would also see errors
        // left from the step before.
        test::LogCapture log;
        hub->PlayFX(shipped);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"There is no camera which supports type: WinConfetti"});
    }
    {
        test::LogCapture log;
        fxCamera->PlayFX(shipped);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"FXCamera does not contain type: WinConfetti"});
        EXPECT_TRUE(log.Contains("Start"));
    }
    // The effect object goes after set-up: the type is still listed, but cannot be shown.
    scene().DestroyImmediate(*burst);
    test::LogCapture log;
    hub->PlayFX(&confetti);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Some objects of this fx type was not prepared!"});
    EXPECT_FALSE(Image().ActiveSelf());
}

TEST_F(ScreenEffectsTest, HubFindsCamerasMadeAfterIt) {
    FXRenderTextureType late;
    GameObject& cameraObject = scene().CreateObject("LateCamera");
    cameraObject.AddComponent<Camera>()->targetTexture = &texture;
    cameraObject.AddComponent<FXCamera>();
    scene().CreateObject("Sparks", &cameraObject.GetTransform()).AddComponent<FXRenderTextureParticle>()->type = &late;
    // Placed beside the first image, under the same canvas.
    GameObject& lateImage = scene().CreateObject("LateImage", Image().GetTransform().Parent());
    lateImage.AddComponent<RawImage>();
    lateImage.AddComponent<FXRenderTexture>()->type = &late;
    // The hub was set up in an earlier frame, so it has to learn of this camera later; the frame
    // lets the new camera and image set themselves up before the play.
    Run(kFrame);
    test::LogCapture log;
    hub->PlayFX(&late);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(lateImage.ActiveSelf());
}

// A fountain of pooled confetti on a hub of its own.
class ConfettiMakerTest : public test::CamerasFixture {
protected:
    void SetUp() override {
        CamerasFixture::SetUp();
        scene().CreateObject("Pools").AddComponent<PoolHub>();
        // The template lives apart from the active scene, so it is not itself part of the
        // fountain's output.
        GameObject& member = engine->Assets().Templates().CreateObject("ConfettiTemplate");
        type.poolName = "Confetti";
        type.prefab = member.AddComponent<PoolMember>();
        type.size = 4;
        // Far longer than any run here, so no member goes back to the pool and the count of active
        // ones equals the number spawned.
        type.lifetime = 100;
        GameObject& go = scene().CreateObject("Fountain");
        // Three different coordinates away from the origin, so that a box centred elsewhere or
        // with swapped axes fails the range checks.
        go.GetTransform().SetPosition({10, 20, 30});
        maker = go.AddComponent<FastConfettiMaker>();
        maker->vfx = &type;
        maker->_spawnDelay = 0.1f;
        maker->_spawnRange = 2.0f;
    }
    // Members handed out so far, with where they are.
    std::vector<glm::vec3> Out() {
        std::vector<glm::vec3> out;
        // There may be no pool for the type yet, which counts as nothing handed out.
        Pool* pool = CommonPool();
        if (!pool) return out;
        for (Transform* child : pool->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf()) out.push_back(child->Position());
        return out;
    }
    Pool* CommonPool() { return scene().FindObjectOfType<PoolHub>()->PoolOf(&type); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
    }

    PoolType type;
    FastConfettiMaker* maker = nullptr;
};

TEST_F(ConfettiMakerTest, SpawnsInTheBoxEverySpawnDelay) {
    Run(31); // about half a second
    const std::vector<glm::vec3> out = Out();
    // 31 frames are about 0.52 s, which holds five delays of 0.1 s. The upper bound leaves room
    // for a spawn at the very start and for timing that falls on a frame edge. Five is also more
    // than the pool's size of 4, so the fountain must not stop there.
    EXPECT_GE(out.size(), 5u);
    EXPECT_LE(out.size(), 7u);
    for (const glm::vec3& p : out) {
        // The range reaches 2 to each side of the fountain, so the box is 4 wide on each axis.
        EXPECT_LE(glm::abs(p.x - 10), 2.0f);
        EXPECT_LE(glm::abs(p.y - 20), 2.0f);
        EXPECT_LE(glm::abs(p.z - 30), 2.0f);
    }
}

TEST_F(ConfettiMakerTest, SwitchedOffAndOnItDoesNotResume) {
    Run(10);
    const size_t before = Out().size();
    // Guards the last check, which would pass for a fountain that never spawned at all.
    EXPECT_GT(before, 0u);
    maker->SetEnabled(false);
    Run(10);
    maker->SetEnabled(true);
    // Half a second covers about five delays, enough for a resumed fountain to be noticed.
    Run(30);
    EXPECT_EQ(Out().size(), before);
}

TEST_F(ScreenEffectsTest, SmallCameraAndParticleSwitches) {
    GameObject& cameraObject = fxCamera->GetGameObject();
    // The camera object and the sparks are off while their components are added, so these first
    // become active with everything they look for in place, the crate's coloured renderer
    // included.
    cameraObject.SetActive(false);
    cameraObject.AddComponent<DepthTexture>();
    GameObject& crate = scene().CreateObject("Crate");
    crate.AddComponent<MeshRenderer>()->material.color = {0.2f, 0.4f, 0.6f, 1.0f};
    GameObject& sparks = scene().CreateObject("Sparks", &crate.GetTransform());
    sparks.SetActive(false);
    auto* particles = sparks.AddComponent<ParticleSystem>();
    sparks.AddComponent<GetMaterialOfParticleSystemFromParent>();
    cameraObject.SetActive(true);
    sparks.SetActive(true);
    Run(kFrame);
    EXPECT_TRUE(cameraObject.GetComponent<Camera>()->depthTextureMode);
    // The particles started with their own material, and the crate above them in the hierarchy is
    // where this colour was set.
    EXPECT_EQ(particles->material.color, crate.GetComponent<MeshRenderer>()->material.color);
}

TEST_F(ScreenEffectsTest, FeedbackPlaysOnTheKey) {
    ScriptedInputSource& source = engine->GetInput().Script();
    GameObject& go = scene().CreateObject("Feedback");
    auto* feedback = go.AddComponent<FeedbackPlayer>();
    feedback->vibrationMs = 40;
    go.AddComponent<PlayFeedbackOnKey>();
    int played = 0;
    feedback->onPlay.AddListener([&played] { ++played; });
    Run(kFrame);
    // A frame without the key shows that the feedback does not play by itself at start.
    EXPECT_EQ(played, 0);
    source.PressKey("P");
    Run(kFrame);
    EXPECT_EQ(played, 1);
    // Stops the test here if nothing was recorded, as taking the last entry of an empty list is
    // undefined.
    ASSERT_FALSE(engine->GetHaptics().Recorded().empty());
    EXPECT_EQ(engine->GetHaptics().Recorded().back().durationMs, 40);
}

} // namespace
} // namespace vesk
