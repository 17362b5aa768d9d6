#pragma once

namespace vesk {

/// Registers the rendering components (Camera, MeshRenderer, Light, RenderEnvironment,
/// ParticleSystem) and their records; safe to repeat.
void RegisterRenderTypes();

} // namespace vesk
