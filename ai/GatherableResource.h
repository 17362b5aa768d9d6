#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// A resource node (a tree, a crystal) holding units that gatherers take one at a time. It shrinks
/// as it empties and switches its object off when the last unit is gone.
class GatherableResource : public SmartScript {
public:
    /// Units a full node holds, 1..100000.
    int _totalAvailable = 20;

    /// Units left.
    int Available() const { return _available; }
    /// No units left.
    bool IsDepleted() const { return _available <= 0; }
    /// Takes one unit: false when none are left.
    bool Take();
    /// Sets the units left (a node dropped with a carried load), without resizing.
    void SetAvailable(int available) { _available = available; }
    /// Moves the node onto the nearest walkable point within 5 units; false (it stays) when none.
    bool Snap();

    /// Fills the node.
    void OnEnable() override;

private:
    // Scales the node by the share left; switches it off when empty.
    void Resize();

    int _available = 0;
};

} // namespace vesk
