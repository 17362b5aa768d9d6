/*
 * Records vibration requests and, when the constructor managed to open a rumble-capable SDL
 * controller, plays them on it. The device search runs once, at construction; Vibrate then stores
 * the clamped request with its clock time and either sends it to the controller or writes a debug
 * line. The destructor undoes what the constructor started, closing the controller before the
 * subsystem behind it.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace vesk {

Haptics::Haptics(bool useDevice) {
    recorded_.reserve(kMaxRecorded);
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    sdlStarted_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* gc = SDL_GameControllerOpen(i);
        if (!gc) continue;
        // Controllers without rumble are closed again below, so the destructor has just the one
        // kept here to close.
        if (SDL_GameControllerHasRumble(gc)) {
            controller_ = gc;
            break;
        }
        SDL_GameControllerClose(gc);
    }
}

Haptics::~Haptics() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Haptics::Vibrate(int durationMs, int amplitude) {
    durationMs = std::max(0, durationMs);
    amplitude = std::clamp(amplitude, 0, 255);
    const double now = clock_ ? clock_->RealTime() : 0.0;
    // A long run keeps only the latest pulses: the oldest half goes at once, in the storage kept.
    if (recorded_.size() == kMaxRecorded) recorded_.erase(recorded_.begin(), recorded_.begin() + kMaxRecorded / 2);
    recorded_.push_back({durationMs, amplitude, now});
    if (controller_) {
        // Widens 0..255 to SDL's 0..65535: 255 gives 65535 and 128 gives 32896. The product is at
        // most 16,711,425, well within int.
        const auto strength = static_cast<Uint16>(amplitude * 65535 / 255);
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), strength, strength,
                                 static_cast<Uint32>(durationMs));
        return;
    }
    if (Log::DebugEnabled())
        Log::Debug("haptic pulse " + std::to_string(durationMs) + " ms at amplitude " + std::to_string(amplitude));
}

} // namespace vesk
