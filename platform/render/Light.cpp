/*
 * Keeps a light listed in its scene's render world while it is switched on; Main returns the first
 * one listed, or nullptr without a world.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace vesk {

Light* Light::Main(const Scene& scene) {
    const RenderWorld* world = RenderWorld::Find(scene);
    return world ? world->First<Light>() : nullptr;
}

Light::~Light() { LeaveRenderWorld(*this); }

void Light::OnEnable() { JoinRenderWorld(*this); }

void Light::OnDisable() { LeaveRenderWorld(*this); }

} // namespace vesk
