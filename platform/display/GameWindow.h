#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/EngineModule.h"

struct SDL_Window;

namespace vesk {

class Engine;
class Renderer;

/// How the window opens.
struct WindowDef {
    int width = 1280;          ///< pixels, above 0 (ignored in fullscreen)
    int height = 720;          ///< pixels, above 0 (ignored in fullscreen)
    bool fullscreen = false;   ///< the whole desktop, borderless
    float fps = 0.0f;          ///< frames per second to aim for; 0: the display's rate (vsync) or the game's target
    std::string title = "Vesk Ride";
};

/// The game's SDL window with its OpenGL 3.3 core context and the renderer that draws into it.
/// The engine owns it (`engine.AddModule<GameWindow>(engine, def)`); its drawing step runs the
/// renderer, and it keeps the engine's screen size equal to the drawable size. Each frame's input step pumps SDL's events and takes the window's own ones
/// (close, resize), leaving input events queued for the input source; closing the window or
/// pressing Escape asks the engine to quit.
class GameWindow : public EngineModule {
public:
    /// Opens the window; throws Error with SDL's reason when no window or context can be made.
    GameWindow(Engine& engine, const WindowDef& def);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    Renderer& GetRenderer() { return *renderer_; }
    /// The SDL window (for tools that draw into it or read its events, like the developer console).
    SDL_Window* Window() const { return window_; }
    /// Waits for the next frame when a frame rate was asked for (here or by the game's target
    /// frame rate), then returns the real seconds since the previous call (the nominal frame
    /// time the first time).
    float WaitNextFrame();
    /// Shows what the frame drew (after every module's drawing step).
    void Present();

    void PollInput() override;
    /// Draws the frame through the renderer.
    void Render() override;
    bool QuitRequested() override { return quit_; }

private:
    void SyncScreenSize();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    std::unique_ptr<Renderer> renderer_;
    float fps_;
    uint64_t lastFrame_ = 0;
    bool quit_ = false;
};

} // namespace vesk
