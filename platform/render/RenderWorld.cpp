/*
 * Fetches a scene's render world from its contexts; Find can return null.
 */
#include "platform/render/RenderWorld.h"

#include "platform/scene/Scene.h"

namespace vesk {

RenderWorld& RenderWorld::Of(Scene& scene) { return scene.Context<RenderWorld>(); }

RenderWorld* RenderWorld::Find(const Scene& scene) { return scene.FindContext<RenderWorld>(); }

} // namespace vesk
