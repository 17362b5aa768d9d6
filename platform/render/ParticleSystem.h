#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace vesk {

/// A number of particles emitted at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
    /// Seconds from the start of a cycle, 0 or more.
    float time = 0.0f;
    /// Particles emitted, 0 or more.
    int count = 10;
};

/// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};  ///< metres
    glm::vec3 velocity{0.0f};  ///< metres per second
    float age = 0.0f;          ///< seconds since it was emitted
    float lifetime = 1.0f;     ///< seconds it lives in all
    float size = 1.0f;         ///< metres across
    Color color = Color::White();
    Color startColor = Color::White(); ///< its colour at emission, before the lifetime tint
};

/// Emits particles from its object's position into a cone around the object's up (+y) axis,
/// moves them under gravity and retires them at the end of their lifetime. The simulation runs
/// on each frame's update with scaled time, from its own seeded random sequence, so the same
/// scene and inputs give the same particles; the renderer draws them as camera-facing quads.
class ParticleSystem : public Component {
public:
    /// Seconds of one emission cycle, above 0.
    float duration = 5.0f;
    /// Starts a new cycle after each one; off: emission stops after one cycle.
    bool looping = true;
    /// Plays when the object is switched on.
    bool playOnAwake = true;
    /// Particles emitted per second, spread evenly over the cycle; 0 or more.
    float rateOverTime = 10.0f;
    /// Extra emissions at fixed times of each cycle.
    std::vector<ParticleBurst> bursts;
    /// Seconds each particle lives, above 0.
    float startLifetime = 2.0f;
    /// Metres per second at emission, along a direction inside the cone.
    float startSpeed = 5.0f;
    /// Metres across at emission, 0 or more.
    float startSize = 0.5f;
    /// Colour at emission.
    Color startColor = Color::White();
    /// With colour keys: each particle's colour at emission is startColor times this gradient at a
    /// random point, so that one system gives many colours (a fixed-mode gradient is a palette).
    Gradient startColorRange;
    /// Tints every particle (times its own colour); its texture and tiling are not used, since
    /// particles are drawn as soft round spots. Set from a mesh's material by
    /// `GetMaterialOfParticleSystemFromParent`.
    Material material;
    /// Multiplies the colour over a particle's life (0 at emission, 1 at its end); white without keys.
    Gradient colorOverLifetime;
    /// Scales size over a particle's life: size at its end over size at emission, 0 or more.
    float endSizeScale = 1.0f;
    /// Share (0..1) of the emitter's own velocity, measured from its object's movement since the
    /// last frame, that each new particle starts with: at 1 a flame stays on a moving exhaust.
    float inheritVelocity = 0.0f;
    /// Multiples of 9.81 m/s^2 pulling down (-y); negative values lift.
    float gravityModifier = 0.0f;
    /// Half-angle of the emission cone around the object's +y, in degrees, 0..180.
    float coneAngle = 25.0f;
    /// Particles start anywhere within a sphere this many metres around the object, 0 or more.
    float shapeRadius = 0.0f;
    /// The most particles alive at once, 1 or more; emission beyond it is dropped.
    int maxParticles = 1000;
    /// Seconds of its own motion a particle is drawn stretched over, along its velocity (speed
    /// lines, sparks); 0 draws round particles. 0 or more.
    float velocityStretch = 0.0f;
    /// Seeds the random sequence; the same seed gives the same particles.
    int randomSeed = 1;

    /// Starts (or restarts, from the beginning of a cycle) emitting.
    void Play();
    /// Stops emitting; live particles go on to the end of their life, or vanish with `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not (within maxParticles).
    void Emit(int count);
    /// Advances the system by `dt` seconds of game time: ages, moves and retires particles,
    /// then emits what the rate and the bursts call for.
    void Simulate(float dt);

    /// Emitting.
    bool IsPlaying() const { return playing_; }
    /// Emitting or with live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }

    ~ParticleSystem() override;
    /// Reports values out of range once, brings them in range and reserves the particle storage.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Advances the cycle clock by `dt`, emitting as it goes; a one-shot system stops at its end.
    void AdvanceEmission(float dt);
    void EmitOne();
    float NextRandom(); // in [0, 1)

    std::vector<Particle> particles_;
    glm::vec3 lastPosition_{0.0f};    // the object's position at the last simulated frame
    glm::vec3 emitterVelocity_{0.0f}; // metres per second over the last simulated frame
    bool positionKnown_ = false;      // lastPosition_ is from a frame since the last switch-on
    uint64_t rngState_ = 0;
    double emissionDebt_ = 0.0; // particles owed by the rate, carried between frames
    float cycleTime_ = 0.0f;
    bool playing_ = false;
};

} // namespace vesk
