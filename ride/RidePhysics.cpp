/*
 * Sets the ride's gravity and turns off contacts between four pairs of layers; pairs not named
 * here are left as they were.
 */
#include "ride/RidePhysics.h"

#include "platform/physics/PhysicsModule.h"

namespace vesk {

void RidePhysics::Apply(PhysicsModule& physics) {
    physics.SetGravity(kGravity);
    physics.IgnoreLayerCollision(kRiderLayer, kRiderLayer, true);
    physics.IgnoreLayerCollision(kRiderLayer, kLimbLayer, true);
    physics.IgnoreLayerCollision(kLimbLayer, kLimbLayer, true);
    physics.IgnoreLayerCollision(kZoneLayer, kTrackLayer, true);
}

} // namespace vesk
