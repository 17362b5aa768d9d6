#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Editor marker that groups the objects under it in the scene hierarchy; it does nothing while
/// the game runs.
class HierarchyFolder : public SmartScript {
public:
    /// The editor keeps the folder collapsed.
    bool _forceToClose = true;
};

} // namespace vesk
