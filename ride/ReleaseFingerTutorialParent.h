#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Holder of the release-the-finger hint; its trigger switches the body on.
class ReleaseFingerTutorialParent : public SmartScript {
public:
    /// The hint's visible part (carrying the ReleaseFingerTutorial), off until triggered; may be
    /// missing.
    Ref<GameObject> body;
};

} // namespace vesk
