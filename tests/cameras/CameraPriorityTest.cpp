/*
 * Checks which virtual camera is live as priorities change after a delay, at the run and at the
 * win, and that the wind effect removes its object when a game ends. The start camera at 15
 * outranks level cameras at 10, so a setter shows its effect only by lifting its camera past 15.
 * The camera tests step frames or push a state on the machine, then read the name of the highest
 * camera.
 */
#include <gtest/gtest.h>

#include "cameras/SetCameraPriorityAfter.h"
#include "cameras/SetCameraPriorityOnGameRun.h"
#include "cameras/SetCameraPriorityOnGameWin.h"
#include "cameras/SpeedWindEffect.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameState.h"
#include "core/GameStateMachine.h"
#include "platform/render/ParticleSystem.h"
#include "tests/cameras/CamerasFixture.h"

namespace vesk {
namespace {

// A level camera at priority 10 and a start camera at 15 that is live until one is raised.
class CameraPriorityTest : public test::CamerasFixture {
protected:
    void SetUp() override {
        CamerasFixture::SetUp();
        GameObject& start = CameraObject("StartCam");
        start.GetComponent<VirtualCamera>()->priority = 15;
        start.SetActive(true);
    }
    // The object stays off until `_priority` is set, so the setter has its final value when it is
    // switched on.
    template <class T>
    T& PriorityCamera(const std::string& name, int priority) {
        GameObject& go = CameraObject(name);
        go.GetComponent<VirtualCamera>()->priority = 10;
        T& setter = *go.AddComponent<T>();
        setter._priority = priority;
        go.SetActive(true);
        return setter;
    }
    std::string Live() const {
        const VirtualCamera* live = VirtualCamera::Highest(engine->ActiveScene());
        return live ? live->Name() : "none";
    }
    GameStateMachine& Machine() { return *CommonGameplayFacade::_stateMachine(engine->ActiveScene()); }
};

TEST_F(CameraPriorityTest, DelayedPriorityHandsTheViewOverAfterItsDelay) {
    auto& after = PriorityCamera<SetCameraPriorityAfter>("LateCam", 30);
    after._after = 2.0f;
    // At 60 frames a second, 110 frames are 1.83 s, short of the 2 s delay, and 122 are 2.03 s,
    // past it.
    engine->RunFrames(110);
    EXPECT_EQ(after._vcam->priority, 10);
    EXPECT_EQ(Live(), "StartCam");
    engine->RunFrames(12);
    EXPECT_EQ(after._vcam->priority, 30);
    EXPECT_EQ(Live(), "LateCam");
}

TEST_F(CameraPriorityTest, StateCamerasTakeOverAtRunAndAtWin) {
    auto& run = PriorityCamera<SetCameraPriorityOnGameRun>("RunCam", 20);
    auto& win = PriorityCamera<SetCameraPriorityOnGameWin>("WinCam", 30);
    engine->RunFrames(2);
    EXPECT_EQ(Live(), "StartCam");
    Machine().Push<RunningState>();
    // No frame runs between the push and these checks, so the priority has to change within the
    // push itself.
    EXPECT_EQ(run._vcam->priority, 20);
    EXPECT_EQ(win._vcam->priority, 10) << "the win camera waits for the win";
    EXPECT_EQ(Live(), "RunCam");
    Machine().Push<WinState>();
    EXPECT_EQ(win._vcam->priority, 30);
    EXPECT_EQ(Live(), "WinCam");
}

TEST_F(CameraPriorityTest, SpeedWindRemovesItsObjectWhenTheGameFinishes) {
    for (bool won : {true, false}) {
        // Each ending needs a fresh engine, as the first pass leaves the machine in a finished
        // state.
        StartEngine();
        GameObject& go = scene().CreateObject("Wind");
        go.AddComponent<ParticleSystem>();
        // Held by a reference that turns false once the component is destroyed; a plain pointer
        // would dangle in the checks below.
        Ref<SpeedWindEffect> wind = go.AddComponent<SpeedWindEffect>();
        ASSERT_TRUE(wind->_particleSystem);
        engine->RunFrames(2);
        Machine().Push<RunningState>();
        engine->RunFrames(2);
        ASSERT_TRUE(wind) << "the run alone keeps the wind";
        if (won) Machine().Push<WinState>();
        else Machine().Push<LoseState>();
        engine->RunFrames(1);
        EXPECT_FALSE(wind) << (won ? "won" : "lost");
        EXPECT_EQ(scene().Find("Wind"), nullptr);
    }
}

} // namespace
} // namespace vesk
