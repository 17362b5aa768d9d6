#pragma once

#include "interface/VeskButtonListener.h"

namespace vesk {

/// Opens the developer console's panel when the button on its object is clicked, if the
/// console's access settings allow it.
class ShowDebugConsoleOnClick : public VeskButtonListener {
public:
    /// Opens the panel; when the console is switched off, logs a warning and leaves it closed.
    void OnClick() override;
};

} // namespace vesk
