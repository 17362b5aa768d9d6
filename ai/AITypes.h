#pragma once

namespace vesk {

/// Registers the agents' components and settings with the type registry; safe to repeat. Needs
/// the types of ride/ and the folders below registered first.
void RegisterAITypes();

} // namespace vesk
