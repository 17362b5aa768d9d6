#pragma once

#include <glm/glm.hpp>

namespace vesk {

class PhysicsModule;

/// The physics of a ride: its layers, as the scenes and prefabs set them, and the world it runs in.
struct RidePhysics {
    /// The track: what the wheels sense and the riders land on.
    static constexpr int kTrackLayer = 8;
    /// The riders' bodies, wheels and wings.
    static constexpr int kRiderLayer = 9;
    /// The riders' ragdoll limbs while alive.
    static constexpr int kLimbLayer = 10;
    /// Trigger volumes along the track (the finish line, gates, zones): they sense riders only.
    static constexpr int kZoneLayer = 11;
    /// Gravity of a ride, m/s². About three times the earth's: at the ride's speeds (40 to 99
    /// units a second) the earth's would turn every crest into a flight over several hills.
    static constexpr glm::vec3 kGravity{0.0f, -30.0f, 0.0f};

    /// Sets the ride's gravity; riders pass through each other and their own limbs (the lane is
    /// imposed, so a collision would only jolt both), and the limbs of the living touch nothing
    /// but the track; zones ignore the track, which they stand in (a trigger against the whole
    /// track mesh would cost a full contact test every step). On `physics`, the engine's module.
    static void Apply(PhysicsModule& physics);
};

} // namespace vesk
