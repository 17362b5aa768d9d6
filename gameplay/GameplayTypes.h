#pragma once

namespace vesk {

/// Registers the gameplay kit's components (and everything below it) with the type registry.
void RegisterGameplayTypes();

} // namespace vesk
