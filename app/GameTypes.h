#pragma once

namespace vesk::app {

/// Registers every component, asset and record type of the framework and the game, folder by
/// folder from the platform up; safe to repeat.
void RegisterGameTypes();

} // namespace vesk::app
