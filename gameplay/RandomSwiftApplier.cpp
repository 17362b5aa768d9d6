/*
 * Shifts the object once from where it stands at that moment, in Apply or, if that has not run, in
 * Start.
 */
#include "gameplay/RandomSwiftApplier.h"

#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomSwiftApplier::Start() {
    if (!applied_) Apply();
}

void RandomSwiftApplier::Apply() {
    applied_ = true;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + VeskMath::RandomPointInsideBox(_amplitude) * _axes);
}

} // namespace vesk
