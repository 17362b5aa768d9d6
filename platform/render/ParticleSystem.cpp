/*
 * Simulates the particles of one emitter. Awake corrects the settings and seeds the random state;
 * from then on Update passes the frame time to Simulate, which ages and moves the living particles
 * and then has AdvanceEmission add new ones through Emit and EmitOne. Play and Stop steer
 * emission, so particles in flight live on after a Stop that does not clear. Random numbers come
 * from a single state, so adding or reordering draws changes the look of every later particle.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxParticlesLimit = 1'000'000;

} // namespace

ParticleSystem::~ParticleSystem() { LeaveRenderWorld(*this); }

void ParticleSystem::Awake() {
    const std::string where = "ParticleSystem on '" + Name() + "': ";
    // A finite value is clamped to the nearest bound, while NaN and infinity take the fallback: a
    // coneAngle of 200 becomes 180, a NaN becomes 25.
    auto fix = [&where](const char* field, float& value, float lo, float hi, float fallback) {
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        const float used = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
        Log::Error(where + field + " " + std::to_string(value) + " is out of range; using " + std::to_string(used));
        value = used;
    };
    // The bound above 0 matters to AdvanceEmission, whose loop would never use up its time on a
    // looping cycle of length 0. The burst check below also relies on the corrected value.
    fix("duration (seconds, above 0)", duration, 0.001f, 1e9f, 5.0f);
    fix("rateOverTime (per second, 0 or more)", rateOverTime, 0.0f, 1e7f, 0.0f);
    fix("startLifetime (seconds, above 0)", startLifetime, 0.001f, 1e9f, 1.0f);
    fix("startSpeed (metres per second)", startSpeed, -1e6f, 1e6f, 0.0f);
    fix("startSize (metres, 0 or more)", startSize, 0.0f, 1e6f, 0.5f);
    fix("endSizeScale (0 or more)", endSizeScale, 0.0f, 1e6f, 1.0f);
    fix("inheritVelocity (share, 0..1)", inheritVelocity, 0.0f, 1.0f, 0.0f);
    fix("gravityModifier", gravityModifier, -1e6f, 1e6f, 0.0f);
    fix("coneAngle (degrees, 0..180)", coneAngle, 0.0f, 180.0f, 25.0f);
    fix("shapeRadius (metres, 0 or more)", shapeRadius, 0.0f, 1e6f, 0.0f);
    fix("velocityStretch (seconds, 0 or more)", velocityStretch, 0.0f, 1e3f, 0.0f);
    if (maxParticles < 1 || maxParticles > kMaxParticlesLimit) {
        const int used = std::clamp(maxParticles, 1, kMaxParticlesLimit);
        Log::Error(where + "maxParticles " + std::to_string(maxParticles) + " is out of range (1.." +
                   std::to_string(kMaxParticlesLimit) + "); using " + std::to_string(used));
        maxParticles = used;
    }
    for (size_t i = 0; i < bursts.size(); ++i) {
        ParticleBurst& b = bursts[i];
        if (!std::isfinite(b.time) || b.time < 0.0f || b.time >= duration) {
            Log::Error(where + "bursts[" + std::to_string(i) + "].time " + std::to_string(b.time) +
                       " is outside the cycle (0 up to duration); it never fires");
            b.count = 0;
        }
        if (b.count < 0) {
            Log::Error(where + "bursts[" + std::to_string(i) + "].count " + std::to_string(b.count) + " is below 0; using 0");
            b.count = 0;
        }
    }
    // SplitMix64 state: any value works, so the seed is taken as it is.
    rngState_ = static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) * 0x9E3779B97F4A7C15ull + 1;
    particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    JoinRenderWorld(*this);
    // A switched-off object may have been moved anywhere: its next frame measures no speed.
    positionKnown_ = false;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    LeaveRenderWorld(*this);
    Stop(true);
}

void ParticleSystem::Update() {
    if (const Time* time = GetGameObject().GetScene().Services().time) Simulate(time->DeltaTime());
}

// Starts the cycle afresh and drops any fraction of a particle still owed; particles already alive
// stay.
void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emissionDebt_ = 0.0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// One SplitMix64 step. Its top 24 bits fit a float exactly, so after scaling the result is at
// least 0 and below 1.
float ParticleSystem::NextRandom() {
    uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
    // A full system drops the particle instead of postponing it, and draws no random numbers for
    // it.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = GetTransform();
    // Uniform over the cone's spherical cap: cos(theta) uniform in [cos(angle), 1].
    const float cosMin = std::cos(glm::radians(coneAngle));
    // A coneAngle of 0 makes cosMin 1 and sends everything along the object's +y; 180 makes it -1
    // and covers the whole sphere. At 60 degrees a draw of 0.5 gives 0.75.
    const float cosTheta = 1.0f - NextRandom() * (1.0f - cosMin);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * NextRandom();
    const glm::vec3 direction = t.Rotation() * glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
        const float z = NextRandom() * 2.0f - 1.0f, a = glm::two_pi<float>() * NextRandom();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        // The cube root evens out the density, since volume grows with the cube of the radius: a
        // draw of 0.125 lands at half of shapeRadius.
        offset = glm::vec3(r * std::cos(a), z, r * std::sin(a)) * (shapeRadius * std::cbrt(NextRandom()));
    }
    Particle p;
    p.position = t.Position() + offset;
    p.velocity = direction * startSpeed + emitterVelocity_ * inheritVelocity;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.startColor = startColor;
    if (!startColorRange.ColorKeys().empty()) {
        const Color pick = startColorRange.Evaluate(NextRandom());
        p.startColor = {startColor.r * pick.r, startColor.g * pick.g, startColor.b * pick.b, startColor.a * pick.a};
    }
    p.color = p.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// With duration 5, cycleTime_ 4.9 and dt 0.3, a first piece of 0.1 ends the cycle and, when
// looping, a second of 0.2 starts the next one from 0, so a long frame skips no burst.
void ParticleSystem::AdvanceEmission(float dt) {
    float left = dt;
    // Walks the cycle in pieces that end at a cycle's end, firing bursts in [start, end) of each.
    while (playing_ && left > 0.0f) {
        const float start = cycleTime_;
        const bool cycleEnds = left >= duration - start;
        const float piece = cycleEnds ? duration - start : left;
        const float end = cycleEnds ? duration : start + piece;
        for (const ParticleBurst& b : bursts)
            if (b.time >= start && b.time < end) Emit(b.count);
        emissionDebt_ += static_cast<double>(rateOverTime) * piece;
        // The slack absorbs rounding of frame times that should add up to whole particles.
        const auto due = static_cast<int>(std::floor(emissionDebt_ + 1e-6));
        // The rest is carried over: at 10 per second and pieces of 0.25 seconds, 2.5 owed emits 2
        // and keeps 0.5, and the next piece brings it to 3.
        emissionDebt_ -= due;
        Emit(due);
        left -= piece;
        cycleTime_ = end;
        if (cycleEnds) {
            if (looping) {
                cycleTime_ = 0.0f;
            } else {
                cycleTime_ = duration;
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away too; a zero step would divide by zero in
    // the emitter's velocity.
    if (!(dt > 0.0f)) return;
    const glm::vec3 position = GetTransform().Position();
    emitterVelocity_ = positionKnown_ ? (position - lastPosition_) / dt : glm::vec3(0.0f);
    lastPosition_ = position;
    positionKnown_ = true;
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap-remove keeps retiring cheap; the order is still the same on every run.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, because the particle moved here from the end has not been
            // stepped yet.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        // Runs linearly from startSize to startSize times endSizeScale: 0.5 with a scale of 3 is
        // 1.0 at half life.
        p.size = startSize * (1.0f + (endSizeScale - 1.0f) * life);
        const Color tint = colorOverLifetime.Evaluate(life);
        p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a};
        ++i;
    }
    // Emission comes last, so a new particle is neither aged nor moved until the next call.
    AdvanceEmission(dt);
}

} // namespace vesk
