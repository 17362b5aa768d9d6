#pragma once

namespace vesk {

/// Registers the camera rig's components and records (VirtualCamera, CameraBrain, the lens,
/// framing body and noise stage); safe to repeat.
void RegisterCameraTypes();

} // namespace vesk
