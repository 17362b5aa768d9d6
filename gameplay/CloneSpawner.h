#pragma once

#include "gameplay/TemplateSpawner.h"

namespace vesk {

/// A spawner whose templates are its own children, taken once before its first frame.
class CloneSpawner : public TemplateSpawner {
public:
    /// Appends each direct child's object to `_prefabs` in sibling order; raises Error
    /// "No children in spawner!" when there is none.
    void Start() override;
};

} // namespace vesk
