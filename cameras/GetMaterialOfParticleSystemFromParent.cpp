/*
 * Gives the particle system on its object the material of a mesh renderer found up the parent
 * chain.
 */
#include "cameras/GetMaterialOfParticleSystemFromParent.h"

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace vesk {

void GetMaterialOfParticleSystemFromParent::OnEnable() {
    ParticleSystem* particles = Get<ParticleSystem>();
    const MeshRenderer* mesh = ParentGet<MeshRenderer>();
    if (!particles || !mesh) {
        Log::Error("GetMaterialOfParticleSystemFromParent on '" + Name() + "' needs a ParticleSystem on its object and a MeshRenderer on its parent chain");
        return;
    }
    // Assigned only at switch-on, so a different material given to the mesh later does not reach
    // the particles until then.
    particles->material = mesh->material;
}

} // namespace vesk
