/*
 * Drives particle systems by hand with Simulate and Emit, or through the engine's frame loop, and
 * checks counts, motion and colours. Make sets up each system while its object is switched off, so
 * the settings are in place when it wakes. Its defaults, no steady emission and a very long
 * lifetime, mean that counts change just through what a test asks for. Step lengths are picked so
 * that expected counts and ages can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// Each test gets its own engine, whose active scene owns the systems that Make returns.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        engine = test::MakeEngine();
    }

    // A system configured by `setup` before it wakes (as a scene file would).
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup) {
        GameObject& go = engine->ActiveScene().CreateObject("Sparks");
        // Components on an inactive object do not wake. Without this, playOnAwake and the checks
        // on bad values would run against the defaults before setup has changed them.
        go.SetActive(false);
        ParticleSystem& ps = *go.AddComponent<ParticleSystem>();
        // Set before setup is called, so a test can still override both.
        ps.rateOverTime = 0.0f;
        ps.startLifetime = 100.0f;
        setup(ps);
        go.SetActive(true);
        return ps;
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateThroughTheFrameLoop) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.rateOverTime = 30.0f; });
    EXPECT_TRUE(ps.IsPlaying());
    // At 30 per second, 60 frames give 30 particles, so a frame lasts 1/60 s. The next 30 frames
    // add 15, and the lifetime of 100 s keeps the earlier ones alive.
    engine->RunFrames(60);
    EXPECT_EQ(ps.ParticleCount(), 30);
    engine->RunFrames(30);
    EXPECT_EQ(ps.ParticleCount(), 45);
    // Scaled time: a paused game emits nothing.
    engine->GetTime().SetTimeScale(0.0f);
    engine->RunFrames(30);
    EXPECT_EQ(ps.ParticleCount(), 45);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.duration = 1.0f;
        p.bursts = {{0.0f, 5}, {0.5f, 7}};
    });
    // The cycle goes from 0 to 0.25, so a burst at time 0 has to count as crossed by the very
    // first step.
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 5);
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 5 + 7);
    // The time goes from 0.55 to 0.95, past both bursts and short of the next cycle, so nothing is
    // added.
    ps.Simulate(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 12);
    // Crossing into the next cycle fires its time-0 burst again; one long step spanning two
    // cycles fires every burst of both.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 12 + 5);
    // The time goes from 1.05 to 3.05 and meets the bursts at 1.5, 2.0, 2.5 and 3.0: 7 + 5 + 7 + 5
    // = 24 more, 41 in all.
    ps.Simulate(2.0f);
    EXPECT_EQ(ps.ParticleCount(), 17 + 7 + 12 + 5);
}

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDuration) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.rateOverTime = 20.0f;
        p.startLifetime = 1.0f;
    });
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 5);
    // The step ends at 0.625, but emission must be cut at the duration of 0.5: 20 * 0.5 = 10
    // particles, not 12. The system then no longer plays yet is still alive, since its particles
    // have not reached 1 s.
    ps.Simulate(0.375f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    // Playing after the end starts a new run, and a quarter second at 20 per second again gives 5.
    ps.Play();
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesRetireAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 1.0f;
    });
    // Emit works without the system playing, and Simulate still ages what was emitted.
    ps.Emit(4);
    ps.Simulate(0.5f);
    ps.Emit(2);
    // The steps of 0.5 and 0.25 are exact in binary, so the first four reach exactly 1 s in the
    // next step. Reaching the lifetime is enough to retire; it need not be exceeded.
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 6);
    ps.Simulate(0.25f); // the first four reach 1 s
    EXPECT_EQ(ps.ParticleCount(), 2);
    for (const Particle& p : ps.Particles()) EXPECT_FLOAT_EQ(p.age, 0.5f);
    // At a steady rate the count settles at rate x lifetime.
    ps.Play();
    // Set after Play, so the rate has to be read while running and not fixed at the start.
    ps.rateOverTime = 40.0f;
    // 180 steps make 3 s, three lifetimes, so the two older particles are gone and births balance
    // deaths at 40 * 1. The margin of 1 allows for a particle right at the boundary.
    for (int i = 0; i < 180; ++i) ps.Simulate(1.0f / 60.0f);
    EXPECT_NEAR(ps.ParticleCount(), 40, 1);
}

TEST_F(ParticleSystemTest, GravityBendsTheFlight) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.coneAngle = 0.0f;
        p.startSpeed = 10.0f;
        p.gravityModifier = 2.0f;
    });
    ps.GetTransform().SetPosition({1, 2, 3});
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    // A cone angle of 0 leaves no spread, so the velocity is exactly the start speed along the
    // object's up.
    EXPECT_EQ(ps.Particles()[0].velocity, glm::vec3(0, 10, 0));
    const int steps = 100;
    const float dt = 0.01f;
    for (int i = 0; i < steps; ++i) ps.Simulate(dt);
    const Particle& p = ps.Particles()[0];
    // Gravity is doubled to 19.62, and 100 steps of 0.01 make t = 1, so the vertical speed ends
    // near 10 - 19.62 = -9.62.
    const float g = 2.0f * 9.81f, t = steps * dt;
    EXPECT_NEAR(p.velocity.y, 10.0f - g * t, 1e-3f);
    // Semi-implicit steps land within one step's worth of the exact parabola.
    EXPECT_NEAR(p.position.y, 2.0f + 10.0f * t - 0.5f * g * t * t, g * t * dt);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.position.z, 3.0f);
}

TEST_F(ParticleSystemTest, EmissionStaysInsideTheConeAndTheCap) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.coneAngle = 30.0f;
        p.maxParticles = 50;
    });
    // Tilted so that the cone's axis is the object's up, not the world's.
    ps.GetTransform().SetEulerAngles({90, 0, 0});
    const glm::vec3 axis = ps.GetTransform().Up();
    // Asks for more than maxParticles; the surplus 30 are dropped without replacing live ones or
    // growing the limit.
    ps.Emit(80);
    EXPECT_EQ(ps.ParticleCount(), 50);
    // For unit vectors the dot product is the cosine of the angle between them, so staying within
    // 30 degrees means at least 0.866. The small margin covers rounding.
    for (const Particle& p : ps.Particles())
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), axis), std::cos(glm::radians(30.0f)) - 1e-5f);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto setup = [](ParticleSystem& p) {
        p.rateOverTime = 50.0f;
        p.coneAngle = 60.0f;
        p.shapeRadius = 0.5f;
        p.gravityModifier = 1.0f;
        p.randomSeed = 7;
    };
    ParticleSystem& a = Make(setup);
    // Both systems run in the same frame loop, so they would draw different numbers if they shared
    // one random generator. Equal results need a generator per system, seeded by randomSeed.
    ParticleSystem& b = Make(setup);
    ParticleSystem& other = Make([&](ParticleSystem& p) {
        setup(p);
        p.randomSeed = 8;
    });
    engine->RunFrames(30);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    ASSERT_GT(a.ParticleCount(), 0);
    // Exact comparison is intended: the same seed and the same steps must repeat the same
    // arithmetic.
    for (int i = 0; i < a.ParticleCount(); ++i) EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_NE(a.Particles()[0].position, other.Particles()[0].position);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.rateOverTime = 60.0f; });
    engine->RunFrames(30);
    ps.Stop();
    // Taken right after Stop. The lifetime of 100 s rules out particles expiring during the next
    // 30 frames, so any change would come from emission.
    const int live = ps.ParticleCount();
    engine->RunFrames(30);
    EXPECT_EQ(ps.ParticleCount(), live);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // Switching the object off clears it; on again, it plays from the start.
    ps.Play();
    engine->RunFrames(10);
    // The count is checked without running a frame, so clearing has to happen within SetActive
    // itself.
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FLOAT_EQ(ps.CycleTime(), 0.0f);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 2.0f;
        p.startSize = 1.0f;
        p.endSizeScale = 0.0f;
        p.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
        // One white colour key keeps the start colour unchanged, while the alpha keys fade from 1
        // to 0 over the life.
        p.colorOverLifetime = Gradient({{Color::White(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    });
    ps.Emit(1);
    // Age 0.5 of 2 s is a quarter of the life, so size and alpha have each dropped from 1 to 0.75,
    // and green stays 0.5 * 1.
    ps.Simulate(0.5f);
    const Particle& p = ps.Particles()[0];
    EXPECT_FLOAT_EQ(p.size, 0.75f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
}

TEST_F(ParticleSystemTest, NewParticlesTakeTheirShareOfTheEmittersVelocity) {
    test::LogCapture log;
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.coneAngle = 0.0f;
        p.startSpeed = 2.0f;
        p.inheritVelocity = 0.5f;
    });
    const float dt = 0.05f;
    // The first frame has nothing to measure against; then the emitter moves 10 m/s along x.
    ps.Simulate(dt);
    // 0.5 m within a step of 0.05 s is 10 m/s. Half of that is inherited, giving 5 along x on top
    // of the particle's own 2 upwards.
    ps.GetTransform().SetPosition({0.5f, 0, 0});
    ps.Simulate(dt);
    // Emitted after the step that measures the movement; back() is then the newest particle.
    ps.Emit(1);
    EXPECT_EQ(ps.Particles().back().velocity, glm::vec3(5, 2, 0));
    // Moved while switched off: the jump is no speed.
    ps.GetGameObject().SetActive(false);
    ps.GetTransform().SetPosition({500, 0, 0});
    ps.GetGameObject().SetActive(true);
    // This step has to start measuring afresh. Against the old position, 499.5 m in 0.05 s would
    // give 9990 m/s.
    ps.Simulate(dt);
    ps.Emit(1);
    EXPECT_EQ(ps.Particles().back().velocity, glm::vec3(0, 2, 0));

    ParticleSystem& bad = Make([](ParticleSystem& p) { p.inheritVelocity = 3.0f; });
    // Out-of-range settings are corrected on the component itself, so the field reads back as the
    // nearest allowed value.
    EXPECT_EQ(bad.inheritVelocity, 1.0f);
    EXPECT_TRUE(log.Contains("ParticleSystem on 'Sparks': inheritVelocity (share, 0..1) 3.000000 is out of range; using 1.000000"));
}

TEST_F(ParticleSystemTest, BadValuesAreReportedAndFixed) {
    test::LogCapture log;
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.duration = 0.0f;
        p.startLifetime = -1.0f;
        p.maxParticles = 0;
        // Together with the three above this makes four bad settings, and one error is expected
        // for each.
        p.bursts = {{-1.0f, 5}};
    });
    EXPECT_GT(ps.duration, 0.0f);
    EXPECT_GT(ps.startLifetime, 0.0f);
    EXPECT_EQ(ps.maxParticles, 1);
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_TRUE(log.Contains("ParticleSystem on 'Sparks': maxParticles 0 is out of range (1..1000000); using 1"));
    // With the rate at 0, particles could come just from the burst, so a count of 0 shows that a
    // burst at a negative time does not fire.
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

} // namespace
} // namespace vesk
