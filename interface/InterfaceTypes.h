#pragma once

namespace vesk {

/// Registers the buttons, value labels and bars, UI animations and UISettings of interface/ with
/// their invokable methods; safe to repeat. Needs the types of gameplay/ and below registered first.
void RegisterInterfaceTypes();

} // namespace vesk
