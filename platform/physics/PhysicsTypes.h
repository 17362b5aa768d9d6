#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

/// Registers the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider, CharacterController) and enums (ForceMode, CapsuleDirection, QueryTriggers); safe to repeat.
void RegisterPhysicsTypes();

/// JSON form of rigidbody constraints: a flag name ("FreezeRotation") or an array of them
/// (["FreezePositionZ", "FreezeRotationX"]); [] or "None" for none.
template <>
struct FieldTraits<RigidbodyConstraints> {
    static constexpr bool kMayHoldRefs = false;
    static void Read(const Json& j, RigidbodyConstraints& v, ReadContext& c);
};

} // namespace vesk
