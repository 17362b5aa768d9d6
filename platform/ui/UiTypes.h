#pragma once

namespace vesk {

/// Registers the interface components and enums with the type registry; safe to repeat.
void RegisterUiTypes();

} // namespace vesk
