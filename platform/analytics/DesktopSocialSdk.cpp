/*
 * Keeps one initialised flag that Init sets and ActivateApp requires, counting the activations
 * made after it.
 */
#include "platform/analytics/DesktopSocialSdk.h"

#include "platform/log/Log.h"

namespace vesk {

void DesktopSocialSdk::Init(InitCompleted onComplete, HideGame onHideGame) {
    (void)onHideGame;
    if (!initialized_) {
        initialized_ = true;
        Log::Info("Social SDK initialised");
    }
    // Runs after the flag is set, so the callback may already call ActivateApp.
    if (onComplete) onComplete();
}

void DesktopSocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Error("Social SDK: app activation asked for before Init; not logged");
        return;
    }
    ++activations_;
    Log::Info("Social SDK: app activated");
}

} // namespace vesk
