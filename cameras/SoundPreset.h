#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/data/Asset.h"

namespace vesk {

/// Interchangeable one-shot clips with a pitch range and a volume range ("sounds/Hit.json").
class SoundPreset : public Asset {
public:
    /// Editor-set: the clips to pick from; may be empty.
    std::vector<Ref<AudioClip>> clips;
    /// Editor-set: pitch range, x to y (either order).
    glm::vec2 pitch{1.0f, 1.0f};
    /// Editor-set: volume range, x to y (either order).
    glm::vec2 volume{1.0f, 1.0f};
};

} // namespace vesk
