#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Marks an interface window and carries the delay with which it opens; the state-driven
/// activity switch waits this long before showing (or hiding) the window's object.
class Window : public SmartScript {
public:
    /// Seconds of real time between the request and the window's opening; 0 and above.
    float _openDelay = 0.0f;

    /// `_openDelay`.
    float OpenDelay() const { return _openDelay; }
};

} // namespace vesk
