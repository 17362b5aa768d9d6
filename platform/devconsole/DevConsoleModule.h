#pragma once

#include <functional>
#include <memory>

#include "platform/scene/EngineModule.h"
#include "platform/scene/SceneServices.h"

struct SDL_Window;

namespace vesk {

class DevConsole;
class DevConsoleOverlay;
class Renderer;
class SdlInputSource;

/// Runs the developer console in the frame loop: reads its access settings at start, toggles the
/// panel with its key and notes each frame's time and draw calls. Without an overlay it needs no
/// window, so headless runs have a working console model too; with one, the panel is drawn over
/// the renderer's frames. The engine's scenes reach its console as `Services().GetConsole()`; an
/// engine has at most one. Each overlay draws in an ImGui context of its own, so engines side by
/// side each have their own console and panel.
class DevConsoleModule : public EngineModule {
public:
    /// Reads settings/DevConsoleSettings.json when present (bad data is logged, defaults stay).
    /// Reaches the clock, input, assets and screen through `services`, the engine's, which must
    /// outlive it (`engine.AddModule<DevConsoleModule>(engine.Services(), console)`).
    DevConsoleModule(const SceneServices& services, DevConsole& console);
    /// The same with a console of its own.
    explicit DevConsoleModule(const SceneServices& services);
    ~DevConsoleModule() override;
    DevConsoleModule(const DevConsoleModule&) = delete;
    DevConsoleModule& operator=(const DevConsoleModule&) = delete;

    /// Makes its console the engine's; raises Error when the engine already has one.
    void Attach(SceneServices& services) override;

    /// Where the draw calls of a frame are read from; by default the renderer the panel draws over
    /// (AttachOverlay), and none (0) without one.
    void SetDrawCallSource(std::function<int()> source) { drawCalls_ = std::move(source); }

    /// Draws the panel at the end of each of `renderer`'s frames, whose GL context must be current
    /// now; `window` (null offscreen) gives it the pointer and keys. The renderer must outlive the
    /// module or DetachOverlay. Throws Error when the panel cannot be set up, and always in the
    /// web build, which has no panel (its console is the model alone).
    void AttachOverlay(Renderer& renderer, SDL_Window* window);
    /// Stops drawing the panel.
    void DetachOverlay();
    /// The panel is under the pointer or takes the keys (the game may ignore that input).
    bool OverlayWantsInput() const;

    /// Toggles the panel when its key went down this frame and records the frame.
    void Render() override;

    DevConsole& Console() const { return console_; }

private:
    // Reads settings/DevConsoleSettings.json into the console when present.
    void ApplySettingsFile();
    void ListenToWindowEvents();

    const SceneServices& services_;
    std::unique_ptr<DevConsole> owned_; // the console, unless the caller keeps it
    DevConsole& console_;
    SceneServices* attached_ = nullptr; // the engine's, once attached
    std::function<int()> drawCalls_;
#ifndef VESK_WEB
    std::unique_ptr<DevConsoleOverlay> overlay_; // the ImGui panel, which the web build leaves out
#endif
    Renderer* renderer_ = nullptr;
    SdlInputSource* listened_ = nullptr;
    int listener_ = 0;
    bool windowed_ = false;
};

} // namespace vesk
