#pragma once

namespace vesk::app {

/// Registers every component, asset and record type of the framework and the game.
void RegisterGameTypes();

} // namespace vesk::app
