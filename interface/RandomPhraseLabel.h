#pragma once

#include <string>
#include <vector>

#include "core/SmartScript.h"

namespace vesk {

/// Shows a phrase picked at random on the text label of its object, once before its first frame.
class RandomPhraseLabel : public SmartScript {
public:
    /// The phrases to pick from; must not be empty.
    std::vector<std::string> _phrases;

    /// Picks the phrase; throws Error "text wanted to have default font" when the object has no
    /// text label.
    void Start() override;
};

} // namespace vesk
