#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/SmartScript.h"

namespace vesk {

/// Which counts of an array layout follow from the available templates.
enum class AutoCountMode { None = 0, X = 1, XZ = 2 };

/// Layout settings of a grid of copies built while editing a level; it does nothing in the game.
class ArraySpawner : public SmartScript {
public:
    /// Copies along x, y and z.
    glm::vec3 _count{0.0f};
    /// Distance between neighbouring copies, world units.
    float _step = 0.0f;
    /// The templates laid out; entries may be empty.
    std::vector<Ref<GameObject>> _prefabs;
    /// Whether the templates are laid out in random order.
    bool _shuffle = true;
    /// Whether the layout is rebuilt when the level starts in the editor.
    bool _rebuildOnStart = false;
    /// Parent of the copies; may be missing.
    Ref<Transform> _folder;
    /// Whether the grid is centred on the spawner instead of starting at it.
    bool _fromMiddle = false;
    /// Which counts follow from the number of templates.
    AutoCountMode _autoCountMode = AutoCountMode::None;
    /// Whether the editor draws the layout.
    bool _showGizmo = true;
    /// Whether a rebuild replays the copies' appearance.
    bool _replayOnRebuild = false;
};

} // namespace vesk
