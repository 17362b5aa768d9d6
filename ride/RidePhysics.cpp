#include "ride/RidePhysics.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"

namespace vesk {

void RidePhysics::Apply() {
    PhysicsModule::Get().SetGravity(kGravity);
    Physics::IgnoreLayerCollision(kRiderLayer, kRiderLayer);
    Physics::IgnoreLayerCollision(kRiderLayer, kLimbLayer);
    Physics::IgnoreLayerCollision(kLimbLayer, kLimbLayer);
    Physics::IgnoreLayerCollision(kZoneLayer, kTrackLayer);
}

} // namespace vesk
