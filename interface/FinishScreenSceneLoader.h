#pragma once

#include "interface/VeskButtonListener.h"

namespace vesk {

/// A finish-screen control that leaves the level: a click of its button, or with _isButton false a
/// release of the touch anywhere, asks for one load. While a claimed reward offer is on screen the
/// first release is swallowed, since it ends the tap that claimed.
class FinishScreenSceneLoader : public VeskButtonListener {
public:
    /// True: only the button counts. False: a release of the touch anywhere counts too.
    bool _isButton = false;
    /// A load has been requested (runtime).
    bool Was = false;
    /// The release of a claiming tap has been swallowed (runtime).
    bool _isClaimClickMissed = false;

    /// Requests the load, once.
    void OnClick() override;
    /// With _isButton false, a release of the touch anywhere clicks.
    void Update() override;

protected:
    /// Starts the load itself.
    virtual void LoadScene() = 0;
};

/// Reloads the current scene through the facade's loader; the level switcher then builds the next
/// level after a win.
class GoNextLevelOnClick : public FinishScreenSceneLoader {
protected:
    void LoadScene() override;
};

/// Reloads the current scene through the loader found lazily; after a loss the same level is built
/// again.
class ReloadCurrentLevelOnClick : public FinishScreenSceneLoader {
protected:
    void LoadScene() override;
};

} // namespace vesk
