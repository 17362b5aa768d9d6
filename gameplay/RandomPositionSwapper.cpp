/*
 * Tosses a coin at each enabling and exchanges two world positions when it comes up positive;
 * rotations and scales stay.
 */
#include "gameplay/RandomPositionSwapper.h"

#include "platform/log/Log.h"
#include "utilities/VeskMath.h"

namespace vesk {

void RandomPositionSwapper::OnEnable() {
    Transform* other = _other.Get();
    if (!other) {
        if (!reported_) Log::Error("RandomPositionSwapper on '" + Name() + "' has no _other; nothing is swapped");
        reported_ = true;
        return;
    }
    if (VeskMath::RandomSign() <= 0.0f) return;
    Transform& self = GetTransform();
    // Kept as a copy, because the next line overwrites this object's position before the other one
    // needs it.
    const glm::vec3 mine = self.Position();
    self.SetPosition(other->Position());
    other->SetPosition(mine);
}

} // namespace vesk
