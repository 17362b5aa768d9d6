#pragma once

namespace vesk {

/// Registers the platform component methods that scene event lists may call (AudioSource Play
/// and Stop); safe to repeat.
void RegisterEventTypes();

} // namespace vesk
