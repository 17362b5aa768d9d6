/*
 * Checks the component that cuts the draw distance and switches off rivals when a device runs
 * slowly. Level builds the rivals and a camera with a frame-rate meter, Seconds feeds the engine
 * frames of a fixed length to act as a fast or slow device, and the tests read the draw distance,
 * the inactive rivals and the stored flag. The frame rate is judged about three seconds after the
 * first frame, unless a flag stored by an earlier run decides at once. StartEngine begins a new
 * run within a test, and the flag survives it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cameras/AdjustSeeDistanceOnFps.h"
#include "cameras/EzyCamera.h"
#include "core/CommonGameplayFacade.h"
#include "ride/Enemy.h"
#include "tests/cameras/CamerasFixture.h"
#include "utilities/FpsCounter.h"
#include "utilities/VeskMath.h"

namespace vesk {
namespace {

constexpr float kFast = 1.0f / 60; // 60 frames per second
constexpr float kSlow = 1.0f / 10; // 10 frames per second

// A camera with the optimiser (threshold 30 fps) and bare rivals; rivals without wheels switch
// their own riding off, which leaves them in the scene for the optimiser to find.
class WeakDeviceTest : public test::CamerasFixture {
protected:
    AdjustSeeDistanceOnFps& Level(int rivalCount, bool testOptimise = false, float meterRate = 1.0f) {
        // After StartEngine the old pointers belong to the previous scene, so they must go before
        // new rivals are added.
        rivals.clear();
        for (int i = 0; i < rivalCount; ++i) rivals.push_back(&scene().CreateObject("Rival" + std::to_string(i)));
        for (GameObject* r : rivals) r->AddComponent<Enemy>();
        GameObject& go = CameraObject();
        go.GetComponent<VirtualCamera>()->lens.farClip = 1000.0f;
        ezy = go.AddComponent<EzyCamera>();
        go.AddComponent<FpsCounter>()->updateRate = meterRate;
        auto& adjust = *go.AddComponent<AdjustSeeDistanceOnFps>();
        adjust._fpsToOptimize = 30.0f;
        adjust._testOptimise = testOptimise;
        go.SetActive(true);
        return adjust;
    }
    void Seconds(float seconds, float frameTime) {
        // Rounds to the nearest whole frame: 2.9 s in frames of 0.1 s is 29, even if the float
        // division lands just below it.
        for (int i = 0, n = static_cast<int>(seconds / frameTime + 0.5f); i < n; ++i) engine->Frame(frameTime);
    }
    int RivalsOff() const {
        int off = 0;
        for (GameObject* r : rivals) off += r->ActiveSelf() ? 0 : 1;
        return off;
    }
    // False also stands for a key that was never stored; tests that must tell the two apart ask
    // HasKey.
    bool StoredWeak() { return engine->Store().GetBool(kSaveStore, "IsWeakDevice2", false); }

    test::LogCapture log; // the bare rivals report their missing wheels
    std::vector<GameObject*> rivals;
    EzyCamera* ezy = nullptr;
};

TEST_F(WeakDeviceTest, FastDeviceKeepsEverythingAndStoresNothing) {
    Level(3);
    Seconds(5.0f, kFast);
    EXPECT_EQ(ezy->DrawDistance(), 1000.0f);
    EXPECT_EQ(RivalsOff(), 0);
    EXPECT_FALSE(engine->Store().HasKey(kSaveStore, "IsWeakDevice2"));
}

TEST_F(WeakDeviceTest, SlowMeasurementAfterThreeSecondsStoresTheDeviceAndOptimises) {
    Level(1);
    Seconds(2.9f, kSlow);
    EXPECT_EQ(ezy->DrawDistance(), 1000.0f) << "nothing happens before the measurement";
    EXPECT_FALSE(StoredWeak());
    // These are frames 30 and 31. The wait of 3 s, counted from 0.1 s, ends at 3.1 s, where 10 fps
    // is below the threshold of 30.
    Seconds(0.2f, kSlow); // the wait began in the first frame, 0.1 s in
    EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
    EXPECT_EQ(RivalsOff(), 1);
    EXPECT_TRUE(StoredWeak());

    // A later run on the same device: optimised in the first frame, at full speed, no measuring.
    StartEngine();
    Level(1);
    engine->Frame(kFast);
    EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
    EXPECT_EQ(RivalsOff(), 1);
    // Put back by hand, so another optimisation during the next five seconds would show.
    ezy->SetDrawDistance(1000.0f);
    Seconds(5.0f, kFast);
    EXPECT_EQ(ezy->DrawDistance(), 1000.0f) << "the stored decision ends the sequence";
}

TEST_F(WeakDeviceTest, TestOptimiseOnASlowDeviceOptimisesTwice) {
    Level(1, true);
    engine->Frame(kSlow);
    EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
    EXPECT_EQ(RivalsOff(), 1);
    EXPECT_FALSE(StoredWeak()) << "the test switch stores nothing";
    // Both effects are undone so that the second pass can be seen. The test switch does not end
    // the sequence: the measurement still comes at 3.1 s, finds 10 fps and this time stores the
    // flag.
    ezy->SetDrawDistance(1000.0f);
    rivals[0]->SetActive(true);
    Seconds(3.0f, kSlow);
    EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
    EXPECT_EQ(RivalsOff(), 1);
    EXPECT_TRUE(StoredWeak());
}

TEST_F(WeakDeviceTest, MeterWithoutAMeasurementYetDecidesNothing) {
    Level(1, false, 0.1f); // one measurement every 10 s: none by the 3 s mark
    // Runs past the decision at 3.1 s. A missing measurement must not pass for 0 fps, which would
    // count as slow and mark the device for later runs.
    Seconds(3.5f, kSlow);
    EXPECT_EQ(ezy->DrawDistance(), 1000.0f);
    EXPECT_FALSE(engine->Store().HasKey(kSaveStore, "IsWeakDevice2"));
    EXPECT_TRUE(log.Contains("has not measured yet"));
}

TEST_F(WeakDeviceTest, OptimiseSwitchesOffRandomRivals) {
    for (int seed : {1, 2, 3, 4, 5}) {
        StartEngine();
        VeskMath::Seed(seed);
        AdjustSeeDistanceOnFps& adjust = Level(1);
        // Called directly with no frame run, so neither the wait nor the meter plays a part.
        adjust.Optimise();
        EXPECT_EQ(RivalsOff(), 1) << "a lone rival is always picked, seed " << seed;
        EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
    }
    for (int seed : {1, 2, 3, 4, 5}) {
        StartEngine();
        VeskMath::Seed(seed);
        AdjustSeeDistanceOnFps& adjust = Level(4);
        adjust.Optimise();
        EXPECT_GE(RivalsOff(), 1) << "seed " << seed;
        EXPECT_LE(RivalsOff(), 4) << "seed " << seed;
    }
    StartEngine();
    AdjustSeeDistanceOnFps& none = Level(0);
    none.Optimise();
    EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance) << "no rivals: only the draw distance";
}

TEST_F(WeakDeviceTest, DestroyedRivalEndsThePicksSilently) {
    for (int destroyed : {0, 1}) {
        StartEngine();
        AdjustSeeDistanceOnFps& adjust = Level(2);
        ASSERT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 2u);
        DestroyImmediate(*rivals[static_cast<size_t>(destroyed)]);
        // The destroyed object's pointer stays in rivals, so RivalsOff, which reads each of them,
        // must not be called after this. The survivor is held on its own instead.
        GameObject* survivor = rivals[static_cast<size_t>(1 - destroyed)];
        // The bare rivals may already have logged errors, so only growth counts.
        const size_t errorsBefore = log.Errors().size();
        EXPECT_NO_THROW(adjust.Optimise());
        EXPECT_EQ(log.Errors().size(), errorsBefore) << "destroyed rival " << destroyed;
        EXPECT_EQ(ezy->DrawDistance(), AdjustSeeDistanceOnFps::kWeakDrawDistance);
        if (destroyed == 0) {
            EXPECT_TRUE(survivor->ActiveSelf()) << "a missing first rival ends the picks at once";
        }
    }
}

} // namespace
} // namespace vesk
