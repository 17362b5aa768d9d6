#pragma once

namespace vesk {

/// Registers the camera, zoom and sound types of cameras/; safe to repeat. Needs the types of
/// core/ and the folders below registered first.
void RegisterCamerasTypes();

} // namespace vesk
