#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneServices.h"

union SDL_Event;
struct SDL_Window;
struct ImGuiContext;

namespace vesk {

class DevConsole;

/// Draws the developer console's panel with Dear ImGui over the finished frame: frame time and
/// draw calls, the game's buttons, the game state history and the log. It needs the frame's
/// OpenGL 3.3 context; with a window it also takes mouse and keyboard events for the panel.
class DevConsoleOverlay {
public:
    /// Sets ImGui up on the current GL context. `window` may be null (offscreen drawing): the
    /// panel then takes its size from the engine's screen and reads no events.
    DevConsoleOverlay(DevConsole& console, SDL_Window* window);
    ~DevConsoleOverlay();
    DevConsoleOverlay(const DevConsoleOverlay&) = delete;
    DevConsoleOverlay& operator=(const DevConsoleOverlay&) = delete;

    /// Hands one window event to the panel.
    void ProcessEvent(const SDL_Event& event);
    /// Whether the panel is under the pointer or has the keyboard (the game may ignore that input).
    bool WantsInput() const;
    /// Draws the panel when the console is open, over whatever the frame holds; `deltaSeconds` is
    /// the real time since the last call, `screen` the frame's size (used offscreen).
    void Draw(float deltaSeconds, ScreenSize screen);

private:
    void BuildPanel();

    DevConsole& console_;
    SDL_Window* window_;
    ImGuiContext* context_ = nullptr;
    std::vector<std::string> history_; // reused every frame
    std::string historyText_;
};

} // namespace vesk
