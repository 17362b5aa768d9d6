#pragma once

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Gatherer;
class Text;

/// Shows the carried count of the gatherer among its parents on the text label of its object.
class GatheredText : public SmartScript {
public:
    /// Subscribes to the gatherer's count; logs once when there is no gatherer or no label.
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Text> _text;
    Ref<Gatherer> gatherer_;
    int subscription_ = 0;
};

} // namespace vesk
