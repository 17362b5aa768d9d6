#include "gameplay/RandomSwiftApplier.h"

#include "platform/scene/Transform.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomSwiftApplier::Start() {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + VeskMath::RandomPointInsideBox(_amplitude) * _axes);
}

} // namespace vesk
