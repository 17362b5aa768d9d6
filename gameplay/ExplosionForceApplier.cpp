#include "gameplay/ExplosionForceApplier.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void ExplosionForceApplier::OnEnable() {
    if (!_origin) _origin = &GetTransform();
    pending_.clear();
    for (Rigidbody* body : ChildrenGets<Rigidbody>()) {
        const float force = VeskMath::RandomFloat(_force);
        const float radius = VeskMath::RandomFloat(_radius);
        pending_.push_back({Ref<Rigidbody>(body), force, radius});
    }
    // Bodies below this object, or listed after it, switch on only after this hook; a force added
    // now would reach none of them. Forces act at the next step anyway.
    if (!pending_.empty()) StartCoroutine(ApplyAtNextStep());
}

Routine ExplosionForceApplier::ApplyAtNextStep() {
    co_await NextFixedStep{};
    const Transform* origin = _origin.Get();
    const glm::vec3 centre = origin ? origin->Position() : GetTransform().Position();
    for (const Push& push : pending_)
        if (Rigidbody* body = push.body.Get()) body->AddExplosionForce(push.force, centre, push.radius, _upwardsModifier);
    pending_.clear();
}

} // namespace vesk
