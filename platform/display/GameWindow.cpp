#include "platform/display/GameWindow.h"

#include <string>

#include <SDL2/SDL.h>

#include "platform/base/Error.h"
#include "platform/data/AssetDatabase.h"
#include "platform/display/Gl.h"
#include "platform/display/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"

namespace vesk {

GameWindow::GameWindow(Engine& engine, const WindowDef& def) : engine_(engine), fps_(def.fps > 0.0f ? def.fps : 0.0f) {
    if (!def.fullscreen && (def.width <= 0 || def.height <= 0))
        throw Error("cannot open a window of " + std::to_string(def.width) + "x" + std::to_string(def.height) + " pixels");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error(std::string("cannot open a window: ") + SDL_GetError());
    // With no display SDL falls back to drivers that show nothing; that is only wanted when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open a window: no display found (SDL fell back to its " + driver +
                    " driver); run with --headless or --screenshot, or set SDL_VIDEODRIVER to force it");
    }
    // OpenGL 3.3 core on the desktop, ES 3.0 (WebGL2) in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open a window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error(std::string(kGlEs ? "cannot make a WebGL2 context for the canvas: " : "cannot make an OpenGL 3.3 core context for the window: ") + reason);
    }
    // Without a frame rate of its own the loop waits for the display through vsync.
    SDL_GL_SetSwapInterval(fps_ > 0.0f ? 0 : 1);
    SyncScreenSize();
    const ScreenSize screen = engine_.Screen();
    Log::Info("window: " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " on SDL's " + driver + " driver, " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    try {
        renderer_ = std::make_unique<Renderer>(engine_.Assets().Root(), 0);
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

GameWindow::~GameWindow() {
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::Render() { renderer_->Render(engine_.ActiveScene()); }

void GameWindow::SyncScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) engine_.SetScreen({w, h});
}

float GameWindow::WaitNextFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastFrame_ == 0) {
        lastFrame_ = now;
        return fps_ > 0.0f ? 1.0f / fps_ : engine_.FrameTime();
    }
    // The game may ask for a rate of its own when the command line did not.
    const int target = engine_.GetTime().TargetFrameRate();
    const float fps = fps_ > 0.0f ? fps_ : target > 0 ? static_cast<float>(target) : 0.0f;
    // The browser paces the frames itself (its animation frames); waiting there would only block the page.
    if (fps > 0.0f && !kGlEs) {
        const auto due = lastFrame_ + static_cast<uint64_t>(frequency / fps);
        // Sleep most of the wait, then poll the last millisecond or two for an even rate.
        while (now < due) {
            const double left = static_cast<double>(due - now) / frequency;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    const auto seconds = static_cast<float>(static_cast<double>(now - lastFrame_) / frequency);
    lastFrame_ = now;
    return seconds;
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

void GameWindow::PollInput() {
    SDL_PumpEvents();
    SDL_Event e;
    // Quit, application, display and window events: the input source leaves these to the window.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type != SDL_WINDOWEVENT) continue;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) SyncScreenSize();
    }
    Input& input = engine_.GetInput();
    if (input.GetKeyDown("Escape")) quit_ = true;
    if (dynamic_cast<SdlInputSource*>(&input.Source())) return;
    // Nobody else reads SDL's input events: look for Escape here and drop the rest, so they never pile up.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_LASTEVENT) > 0)
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
}

} // namespace vesk
