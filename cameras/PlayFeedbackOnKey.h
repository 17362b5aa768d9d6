#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// Development aid: the P key plays the feedback player on the same object. Phones have no keys.
class PlayFeedbackOnKey : public SmartScript {
public:
    void Update() override;
};

} // namespace vesk
