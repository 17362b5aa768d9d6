#pragma once

#include "core/SmartScript.h"

namespace vesk {

class ParticleSystem;

/// A nitro pickup. Taking it (wired from level events) frees and plays its effect and removes the
/// pickup; whatever it grants is set up in the level's events, not here.
class NOS : public SmartScript {
public:
    /// Effect played when taken; it is detached so that it outlives the pickup. May be missing.
    Ref<ParticleSystem> _fx;

    /// Detaches and plays the effect, then destroys the pickup. Only the first call counts.
    void Take();

private:
    bool taken_ = false;
};

} // namespace vesk
