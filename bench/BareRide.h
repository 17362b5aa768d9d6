#pragma once

#include <cstdint>
#include <memory>

namespace vesk {

class Scene;

namespace bench {

/// What the bare world did so far, for the bench's counters.
struct BareRideCounts {
    int64_t steps = 0;
    int64_t rays = 0;
    int64_t switches = 0;   ///< bodies turned kinematic or dynamic (the ragdoll limbs at landings and take-offs)
    int64_t rebuilds = 0;   ///< objects added, removed or given new shapes (coins picked, riders fallen, debris)
    int64_t enters = 0;     ///< pairs that began to touch
    double drift = 0;       ///< summed distance (m) between each rider's bare body and the engine's after a frame
    double maxDrift = 0;    ///< the largest of those distances
    int64_t drifts = 0;     ///< distances summed
    int riders = 0;
    int trackTriangles = 0;
};

/// The physics work of a running ride scene done again by hand on a bare Bullet world, stepped
/// side by side with the engine in the same process, so that a bench can show what the engine's
/// own layers add to Bullet.
///
/// It is built from the scene as it stands (every switched-on collider and body: the track's
/// mesh, the riders' bodies and ragdoll limbs, the triggers along the track, flying debris) and
/// works it as the engine does: each fixed step the wheels' spring-damper forces at their
/// anchors, the player's pressing push, nitro thrust, extra gravity in the air and lane move,
/// kinematic limbs carried along and dynamic ones pulled toward their pose, one Bullet step,
/// drag and frozen axes, and the touching pairs read from the manifolds; each frame the wheels'
/// rays (the player's every frame, the rivals' every few), the shadows' rays, the pitch hold in
/// the air, landings and take-offs and the speed limits.
///
/// Between two frames (outside the timed work) `Follow` takes on the state the engine reached:
/// poses, velocities, suspension lengths, the finger and the riders' flags. So both worlds meet
/// the same contacts, frame after frame, over the whole level. What the engine changed in its
/// frame (a limb turned dynamic at a landing, a coin picked, a rider fallen, debris thrown) is
/// noted there and done in the bare world's next frame, as the engine does it in its next step.
///
/// Left out, as game logic rather than physics: the decisions behind the forces (the bot's
/// finger, the gates' speed changes, a fall's impulses, nitro refills) are read from the engine
/// rather than made again; contact and trigger callbacks (only the touching pairs are found);
/// the roll limit; and the bodies without a solid collider that the engine keeps in its world
/// (a kinematic trigger's own body: the bare world has the trigger alone). Done differently:
/// friction is set on the objects, whose product Bullet takes for every contact, where the
/// engine sets it on each new contact point (its sweeps' predictive contacts keep Bullet's default).
class BareRide {
public:
    /// Raises Error for a scene without a physics world, a track mesh or a rider.
    explicit BareRide(Scene& scene);
    ~BareRide();
    BareRide(const BareRide&) = delete;
    BareRide& operator=(const BareRide&) = delete;

    /// Takes on the scene's state after its last frame, and notes what changed in it for the
    /// next Frame. Not part of the physics work: the bench does not time it.
    void Follow();
    /// One frame of the scene's physics work: what Follow noted, then `steps` fixed steps (the
    /// number the engine ran in its frame), then the frame's rays and per-frame rules.
    void Frame(int steps);

    const BareRideCounts& Counts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bench
} // namespace vesk
