/*
 * Draws one random impulse and one random angular impulse at start and leaves the rest of the
 * motion to physics.
 */
#include "gameplay/RandomForcesApplier.h"

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomForcesApplier::Start() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        Log::Error("RandomForcesApplier on '" + Name() + "' needs a Rigidbody on the same object; nothing is pushed");
        return;
    }
    // With a range of 2 and axes (1, 0, 1), x and z each lie in [-2, 2] and y gets no push.
    body->AddForce(VeskMath::RandomPointInsideBox(_forceRange) * _forceAxes, ForceMode::Impulse);
    body->AddTorque(VeskMath::RandomPointInsideBox(_torqueRange) * _torqueAxes, ForceMode::Impulse);
}

} // namespace vesk
