#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/EngineModule.h"

namespace vesk {

class Engine;
class OffscreenRenderer;
class Scene;

namespace app {
class AutoplayBot;
}

namespace bench {

/// While it lives, only warnings and errors reach the console, through a sink of its own (every
/// scene load logs its analytics events, which would drown the bench's table).
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int sink_ = 0;
};

/// Counts the fixed steps the engine runs.
class StepCounter final : public EngineModule {
public:
    void PhysicsStep(float) override { ++steps; }
    int64_t steps = 0;
};

/// The game as `vesk-ride --headless --autoplay --scene NAME` sets it up, module for module and in
/// the same order: physics with the ride's layers and gravity, the event system on the engine's
/// input, the developer console and its state history, the save store, the application start,
/// then the autoplay bot; optionally an offscreen 1280 x 720-style target, added where the app adds
/// it for --screenshot. It runs on a save folder of its own, removed with it, and lets only
/// warnings and errors through to the console (QuietLog).
class HeadlessGame {
public:
    /// Loads `scene`; with a width and height above 0 the frames are also drawn offscreen.
    /// Raises Error when the scene or the offscreen target cannot be made.
    explicit HeadlessGame(const std::string& scene, int offscreenWidth = 0, int offscreenHeight = 0);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& GetEngine() { return *engine_; }
    Scene& ActiveScene();
    /// The offscreen target, or nullptr for a headless game.
    OffscreenRenderer* Offscreen() const { return offscreen_; }

    /// One frame of the engine's fixed frame time (drawn when there is an offscreen target); the
    /// number of fixed steps it ran.
    int Frame();
    /// Fixed steps run so far.
    int64_t Steps() const { return counter_->steps; }

private:
    // First, so that it outlives the engine and hears its last words.
    QuietLog quiet_;
    const std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    OffscreenRenderer* offscreen_ = nullptr; // owned by the engine
    StepCounter* counter_ = nullptr;         // owned by the engine
};

} // namespace bench
} // namespace vesk
