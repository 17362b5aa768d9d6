#include "ride/RideTypes.h"

#include "core/SmartScript.h"
#include "interface/InterfaceTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/animator/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "ride/EzyScale.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"
#include "ride/Unit.h"

namespace vesk {

void RegisterRideTypes() {
    RegisterInterfaceTypes();
    static bool done = false;
    if (done) return;
    done = true;
    // Each ride component registers here, with its editor-set fields.
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<ProceduralTrack>("ProceduralTrack")
        .Base<SmartScript>()
        .Field("_profile", &ProceduralTrack::_profile)
        .Field("_step", &ProceduralTrack::_step)
        .Field("_width", &ProceduralTrack::_width)
        .Field("_thickness", &ProceduralTrack::_thickness)
        .Field("_length", &ProceduralTrack::_length)
        .Field("_descent", &ProceduralTrack::_descent)
        .Field("_hillHeight", &ProceduralTrack::_hillHeight)
        .Field("_hillLength", &ProceduralTrack::_hillLength)
        .Field("_flatStart", &ProceduralTrack::_flatStart)
        .Field("_color", &ProceduralTrack::_color);
    r.Component<InputController>("InputController").Base<SmartScript>();
    r.Component<PhysicalWheel>("PhysicalWheel")
        .Base<SmartScript>()
        .Field("_groundMask", &PhysicalWheel::_groundMask)
        .Field("_targetBody", &PhysicalWheel::_targetBody)
        .Field("_wheelObject", &PhysicalWheel::_wheelObject)
        .Field("_springStiffness", &PhysicalWheel::_springStiffness)
        .Field("_damperStiffness", &PhysicalWheel::_damperStiffness)
        .Field("_restLength", &PhysicalWheel::_restLength)
        .Field("_isPlayer", &PhysicalWheel::_isPlayer);
    r.Component<EzyScale>("EzyScale")
        .Base<SmartScript>()
        .Field("_to", &EzyScale::_to)
        .Field("_duration", &EzyScale::_duration);
    r.Component<Unit>("Unit")
        .Base<SmartScript>()
        .Field("_animator", &Unit::_animator)
        .Field("_body", &Unit::_body)
        .Field("_maxFallingVelocity", &Unit::_maxFallingVelocity)
        .Field("_minVelocity", &Unit::_minVelocity)
        .Field("_frontSuspensionIK", &Unit::_frontSuspensionIK)
        .Field("_rearSuspensionIK", &Unit::_rearSuspensionIK)
        .Field("_frontWheel", &Unit::_frontWheel)
        .Field("_rearWheel", &Unit::_rearWheel)
        .Field("_wings", &Unit::_wings)
        .Field("_ragdoll", &Unit::_ragdoll)
        .Field("_ragdollBodies", &Unit::_ragdollBodies)
        .Field("_capsuleCollider", &Unit::_capsuleCollider)
        .Field("_boxCollider", &Unit::_boxCollider)
        .Field("_skinnedMesh", &Unit::_skinnedMesh)
        .Field("_gasWhenTouch", &Unit::_gasWhenTouch);
    r.Component<Player>("Player")
        .Base<Unit>()
        .Field("_usingNitroInAir", &Player::_usingNitroInAir)
        .Field("_forcePower", &Player::_forcePower)
        .Field("_forwardForcePower", &Player::_forwardForcePower)
        .Field("_horizontalSpeed", &Player::_horizontalSpeed)
        .Field("_fallingAngleCurve", &Player::_fallingAngleCurve)
        .Field("_groundedFX", &Player::_groundedFX)
        .Field("_speedFX", &Player::_speedFX)
        .Field("_nosFX", &Player::_nosFX)
        .Field("_nosForce", &Player::_nosForce)
        .Field("canGoHill", &Player::canGoHill);
}

} // namespace vesk
