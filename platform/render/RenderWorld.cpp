#include "platform/render/RenderWorld.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace vesk {

RenderWorld& RenderWorld::Of(Scene& scene) { return scene.Context<RenderWorld>(); }

RenderWorld* RenderWorld::Find(const Scene& scene) { return scene.FindContext<RenderWorld>(); }

RenderWorld* RenderWorld::Active() { return Engine::Exists() ? Find(Engine::Get().ActiveScene()) : nullptr; }

} // namespace vesk
