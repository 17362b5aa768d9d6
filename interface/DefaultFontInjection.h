#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks the labels under it as wanting the default font; it has no behaviour of its own.
class DefaultFontInjection : public SmartScript {
public:
    /// Whether the marker counts.
    bool _isOn = true;
};

} // namespace vesk
