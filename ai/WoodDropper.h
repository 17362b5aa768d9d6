#pragma once

#include <glm/glm.hpp>

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class GatherableResource;

/// Makes resource nodes where fleeing gatherers drop their loads.
class WoodDropper : public SmartScript {
public:
    /// The node template; required for Drop.
    Ref<GatherableResource> _prefab;

    /// A copy of the template at `position` holding `count` units; null (and one error line)
    /// without a template.
    GatherableResource* Drop(int count, const glm::vec3& position);
};

} // namespace vesk
