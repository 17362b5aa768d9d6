#pragma once

namespace vesk {

/// Registers the gameplay kit's components with the type registry; safe to repeat. Needs the types
/// of core/ and the folders below registered first.
void RegisterGameplayTypes();

} // namespace vesk
