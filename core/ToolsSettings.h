#pragma once

#include <string>

namespace vesk {

/// Settings of the level-editing tools (asset palette, object placers); nothing reads them while
/// the game runs.
struct ToolsSettings {
    /// Asset folder the palette lists, relative to the asset root.
    std::string paletteFolder = "prefabs";
    /// Grid step objects snap to when placed, metres; 0 places freely.
    float placerSnap = 1.0f;
    /// Layer the placers drop objects onto (8: the track).
    int placerGroundLayer = 8;
};

} // namespace vesk
