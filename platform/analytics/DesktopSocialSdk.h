#pragma once

#include "platform/analytics/SocialSdk.h"

namespace vesk {

/// The social SDK of desktop builds: nothing to connect to, so Init succeeds at once and calls
/// the completion callback before it returns. It never covers the game, so the hide-game callback
/// is never called.
class DesktopSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    /// Initialises (one info line) and runs `onComplete`; a repeat only runs `onComplete`.
    void Init(InitCompleted onComplete, HideGame onHideGame) override;
    /// Logs the activation at info level; before Init it logs an error and counts nothing.
    void ActivateApp() override;

    /// How many activations were logged.
    int Activations() const { return activations_; }

private:
    bool initialized_ = false;
    int activations_ = 0;
};

} // namespace vesk
