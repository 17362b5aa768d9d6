#pragma once

#include "interface/LabelBase.h"

namespace vesk {

/// Shows the frame rate of the last frame, refreshed four times a second.
class FPSLabel : public LabelBase {
public:
    /// 0.25 s.
    float UpdateRate() const override { return 0.25f; }

protected:
    /// 1 / the last frame's real duration, rounded half to even; "0" before any frame has passed.
    std::string GetText() override;
};

} // namespace vesk
