#pragma once

namespace vesk {

/// Registers the buttons, value labels and bars, UI animations and UISettings of interface/ (and,
/// first, the types of progression/ and below) with their invokable methods; safe to repeat.
void RegisterInterfaceTypes();

} // namespace vesk
