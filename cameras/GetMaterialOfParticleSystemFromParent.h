#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Tints the particles on its object like the mesh they belong to: each time it is switched on,
/// the particle system takes the material of the first mesh renderer on its object's parent chain.
class GetMaterialOfParticleSystemFromParent : public SmartScript {
public:
    void OnEnable() override;
};

} // namespace vesk
