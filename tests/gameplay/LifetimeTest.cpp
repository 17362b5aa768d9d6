/*
 * Checks how long timed objects live and how the fading kind dims its image before the end. Timed
 * builds an object whose timer draws a lifetime from a range on activation; the tests then step
 * the engine to moments around that lifetime and look the object up by name or through a Ref.
 * Ranges of zero and invalid ranges keep the object, and an object with a health dies through it.
 * Time checks leave about a frame of tolerance, because removal happens on frame boundaries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/FadeoutLifetimer.h"
#include "gameplay/Lifetimer.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "utilities/Health.h"
#include "utilities/VeskTime.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

class LifetimeTest : public test::GameplayFixture {
protected:
    template <class T>
    T& Timed(const std::string& name, glm::vec2 lifetime) {
        GameObject& o = scene().CreateObject(name);
        // The fading timer needs a graphic on its own object, so the image goes on first.
        if constexpr (std::is_same_v<T, FadeoutLifetimer>) o.AddComponent<Image>();
        // Switched on after the range is set, as a loaded object would be.
        o.SetActive(false);
        T& timer = *o.AddComponent<T>();
        timer.lifetime = lifetime;
        o.SetActive(true);
        return timer;
    }
};

TEST_F(LifetimeTest, ZeroLifetimeKeepsTheObjectForGood) {
    Timed<Lifetimer>("Forever", {0, 0});
    RunUntil(10);
    EXPECT_NE(scene().Find("Forever"), nullptr);
}

TEST_F(LifetimeTest, EachObjectGoesAfterItsOwnDrawnLifetime) {
    const std::vector<std::string> names{"T0", "T1", "T2", "T3", "T4"};
    std::vector<float> lifetimes;
    // The lifetime can be read straight after activation, with no frame run in between.
    for (const std::string& name : names) lifetimes.push_back(Timed<Lifetimer>(name, {1, 3}).CalculatedLifetime());
    for (size_t i = 0; i < lifetimes.size(); ++i) {
        EXPECT_GE(lifetimes[i], 1.0f);
        EXPECT_LE(lifetimes[i], 3.0f);
    }
    EXPECT_NE(lifetimes[0], lifetimes[1]) << "each timer draws its own";
    for (double t = 0.5; t < 3.5; t += 0.05) {
        RunUntil(t);
        for (size_t i = 0; i < lifetimes.size(); ++i) {
            const bool alive = scene().Find(names[i]) != nullptr;
            // Between the drawn lifetime and one frame later neither branch applies, since the
            // object may or may not be gone yet.
            if (t < lifetimes[i]) {
                EXPECT_TRUE(alive) << i << " at " << t;
            } else if (t > lifetimes[i] + kFrame) {
                EXPECT_FALSE(alive) << i << " at " << t;
            }
        }
    }
}

TEST_F(LifetimeTest, AnObjectWithAHealthDiesThroughItInRealTime) {
    GameObject& o = scene().CreateObject("Mortal");
    o.SetActive(false);
    Health& health = *o.AddComponent<Health>();
    health._maxPoints = 10;
    Lifetimer& timer = *o.AddComponent<Lifetimer>();
    timer.lifetime = {2, 2};
    int died = 0;
    health.Died.Subscribe([&] { ++died; });
    o.SetActive(true);
    // The Ref turns false once the object is destroyed, so it can be tested after the raw
    // reference is dead.
    const Ref<GameObject> mortal(&o);
    // At half speed two seconds of game time would be four real ones.
    VeskTime::SetTimeScale(engine->Services(), 0.5f);
    while (engine->GetTime().RealTime() < 2 - 2 * kFrame) engine->Frame(kFrame);
    // Just under 2 real seconds have passed here, but only about 1 second of game time.
    EXPECT_TRUE(mortal);
    EXPECT_EQ(died, 0);
    while (engine->GetTime().RealTime() < 2 + 2 * kFrame) engine->Frame(kFrame);
    EXPECT_FALSE(mortal);
    EXPECT_EQ(died, 1) << "the death ran through the health";
    VeskTime::SetTimeScale(engine->Services(), 1);
}

TEST_F(LifetimeTest, ABadRangeIsReportedAndKeepsTheObject) {
    test::LogCapture log;
    Lifetimer& timer = Timed<Lifetimer>("Odd", {-1, 2});
    RunUntil(3);
    EXPECT_NE(scene().Find("Odd"), nullptr);
    // The rejected range leaves a lifetime of 0, the same value that keeps an object for good.
    EXPECT_EQ(timer.CalculatedLifetime(), 0.0f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Lifetimer on 'Odd': lifetime (-1.000000, 2.000000) must be two finite numbers of 0 or "
                               "above; the object is kept");
}

TEST_F(LifetimeTest, FadeoutRunsFromItsStartToTheEndOfTheDrawnLifetime) {
    for (glm::vec2 range : {glm::vec2(2, 2), glm::vec2(1, 3)}) {
        // RunUntil takes absolute times, so the second range needs a clock that starts again.
        Restart();
        FadeoutLifetimer& timer = Timed<FadeoutLifetimer>("Toast", range);
        Image& image = *timer.GetComponent<Image>();
        const float lifetime = timer.CalculatedLifetime();
        const float start = timer.startFadeoutTime;
        ASSERT_EQ(start, 0.5f);
        RunUntil(start - 0.05);
        EXPECT_FLOAT_EQ(image.color.a, 1.0f) << range.y;
        const float duration = lifetime - start;
        // With a lifetime of 2 and a start of 0.5 the fade lasts 1.5 seconds, so its midpoint is
        // at 1.25.
        RunUntil(start + duration / 2);
        // The fade starts within a frame of its time; a frame moves the eased alpha at most this.
        const float slack = 2 * kFrame / duration * 2;
        // OutQuad at one half is 0.75, leaving an alpha of about 0.25. The slack covers two frames
        // at the curve's steepest slope, which is 2.
        EXPECT_NEAR(image.color.a, 1 - Evaluate(Ease::OutQuad, 0.5f), slack) << range.y;
        RunUntil(lifetime - 2 * kFrame);
        ASSERT_NE(scene().Find("Toast"), nullptr) << range.y;
        EXPECT_LT(image.color.a, 0.05f) << range.y;
        RunUntil(lifetime + 2 * kFrame);
        EXPECT_EQ(scene().Find("Toast"), nullptr) << range.y;
    }
}

TEST_F(LifetimeTest, FadeoutOfAnObjectKeptForGoodNeverStarts) {
    FadeoutLifetimer& timer = Timed<FadeoutLifetimer>("Sign", {0, 0});
    RunUntil(5);
    // A lifetime of 0 has no end to fade towards, so 5 seconds later the image is still opaque.
    EXPECT_FLOAT_EQ(timer.GetComponent<Image>()->color.a, 1.0f);
}

TEST_F(LifetimeTest, FadeoutWithoutAGraphicIsReported) {
    test::LogCapture log;
    // No image is added here, unlike in Timed, so the lookup of the graphic fails.
    scene().CreateObject("Bare").AddComponent<FadeoutLifetimer>();
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("Single NOT found vesk::Graphic for Bare!"));
}

} // namespace
} // namespace vesk
