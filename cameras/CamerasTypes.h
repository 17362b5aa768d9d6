#pragma once

namespace vesk {

/// Registers the types of cameras/ (and, first, those of progression/ and below).
void RegisterCamerasTypes();

} // namespace vesk
