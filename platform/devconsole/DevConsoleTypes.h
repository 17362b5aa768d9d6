#pragma once

namespace vesk {

/// Registers the developer console's settings asset (DevConsoleSettings); safe to repeat.
void RegisterDevConsoleTypes();

} // namespace vesk
