#pragma once

#include <functional>

namespace vesk {

/// The social SDK as the game uses it: initialise once, then log the app-activation event.
class SocialSdk {
public:
    /// Called once initialisation has ended, whether it succeeded or not (ask IsInitialized).
    using InitCompleted = std::function<void()>;
    /// Called with false when the SDK covers the game with its own interface, true when it is back.
    using HideGame = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    /// Whether initialisation has succeeded.
    virtual bool IsInitialized() const = 0;
    /// Starts initialisation; `onComplete` runs when it ends (either callback may be empty).
    virtual void Init(InitCompleted onComplete, HideGame onHideGame) = 0;
    /// Logs the app-activation event; only meaningful once initialised.
    virtual void ActivateApp() = 0;
};

} // namespace vesk
