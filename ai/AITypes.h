#pragma once

namespace vesk {

/// Registers the agents' components and settings with the type registry; safe to repeat. Needs
/// the types of ride/ and the folders below registered first.
void RegisterAITypes();
/// Registers only the agents' settings asset, so that its file loads where the agents themselves
/// are left out (the web build has no navigation); safe to repeat.
void RegisterAISettingsTypes();

} // namespace vesk
