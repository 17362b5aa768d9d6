#pragma once

#include <string>

#include "ai/AIBase.h"

namespace vesk {

class LambdaState;

/// A keyboard-driven demonstration agent: Idle, Run and Rush. O runs, I idles from a run, Y
/// rushes from a run, Q runs from a rush. Each state's tick reports the frame time, shown on the
/// debug label.
class SampleAI final : public AIBase {
public:
    /// The frame time (seconds) the current state reported in its last tick.
    float LastReportedFrameTime() const { return reported_; }

protected:
    void InitStateMachine() override;
    std::string GetAdditionalFsmDebugInfo() const override;

private:
    bool KeyDown(const char* key) const;

    float reported_ = 0;
};

} // namespace vesk
