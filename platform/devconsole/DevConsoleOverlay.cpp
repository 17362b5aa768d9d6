/*
 * Runs an ImGui context of its own on top of the SDL and OpenGL 3 backends. The constructor sets
 * up context, platform backend and renderer backend in that order, and the destructor takes them
 * down in reverse. Each method that touches ImGui first makes this context current and then puts
 * the caller's back. Draw starts a frame, has BuildPanel describe the widgets from the console's
 * state, and renders the result. Without a window the SDL backend is skipped throughout, and Draw
 * supplies size and time itself.
 */
#include "platform/devconsole/DevConsoleOverlay.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "imgui.h"
#include "platform/base/Error.h"
#include "platform/devconsole/DevConsole.h"

namespace vesk {
namespace {
// Makes `context` current for one scope: the program may hold other ImGui contexts.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
    // Runs on every way out of the scope, exceptions included.
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

ImVec4 LevelColor(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return {0.6f, 0.6f, 0.6f, 1.0f};
    case LogLevel::Info: return {0.9f, 0.9f, 0.9f, 1.0f};
    case LogLevel::Warning: return {1.0f, 0.8f, 0.3f, 1.0f};
    case LogLevel::Error: return {1.0f, 0.4f, 0.4f, 1.0f};
    }
    // Reached only by a value outside the four levels; such a line is drawn white.
    return {1, 1, 1, 1};
}
} // namespace

DevConsoleOverlay::DevConsoleOverlay(DevConsole& console, SDL_Window* window) : console_(console), window_(window) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the program
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Offscreen there is no platform backend to start, which counts as success.
    const bool platformOk = !window_ || ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext());
    const bool rendererOk = platformOk && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!rendererOk) {
        // A throwing constructor gets no destructor call, so whatever was started is undone here.
        if (platformOk && window_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous);
        throw Error("the developer console could not set up its drawing (OpenGL 3.3 needed)");
    }
    ImGui::SetCurrentContext(previous);
}

DevConsoleOverlay::~DevConsoleOverlay() {
    // The backends keep their state in the current context, so it must be this one while they shut
    // down; the OpenGL context must be current as well.
    ContextScope scope(context_);
    ImGui_ImplOpenGL3_Shutdown();
    if (window_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void DevConsoleOverlay::ProcessEvent(const SDL_Event& event) {
    if (!window_) return;
    ContextScope scope(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DevConsoleOverlay::WantsInput() const {
    // ImGui refreshes the capture flags only when a frame begins, and none begins while closed, so
    // the old values would still claim input.
    if (!console_.IsOpen()) return false;
    ContextScope scope(context_);
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureMouse || io.WantCaptureKeyboard;
}

// The font scale is the height divided by 900 but at least 1: 1800 pixels give 2.0, 720 stay at
// 1.0.
void DevConsoleOverlay::Draw(float deltaSeconds, ScreenSize screen) {
    if (!console_.IsOpen()) return;
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplOpenGL3_NewFrame();
    if (window_) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
        // ImGui needs a time step above zero, so a paused or first frame counts as a sixtieth of a
        // second.
        io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    }
    // Phone screens are dense: grow the text with the screen height.
    io.FontGlobalScale = std::max(1.0f, io.DisplaySize.y / 900.0f);
    ImGui::NewFrame();
    BuildPanel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevConsoleOverlay::BuildPanel() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // Leaves a margin of 10 on each side of a small screen: a width of 500 gives min(640, 480) =
    // 480.
    ImGui::SetNextWindowSize(ImVec2(std::min(640.0f, io.DisplaySize.x - 20), std::min(480.0f, io.DisplaySize.y - 20)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool open = true;
    if (ImGui::Begin("Developer console", &open)) {
        const float frameMs = console_.LastFrameTime() * 1000.0f;
        const float average = console_.AverageFrameTime();
        ImGui::Text("Frame %.2f ms   average %.2f ms (%.0f fps)   draw calls %d", frameMs, average * 1000.0f,
                    average > 0 ? 1.0f / average : 0.0f, console_.DrawCalls());

        // Pressed after the loop: an action may add or remove buttons.
        int pressed = 0;
        // Right edge of the content area in screen coordinates, to match GetItemRectMax below.
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        for (size_t i = 0; i < console_.Buttons().size(); ++i) {
            const DevConsole::Button& b = console_.Buttons()[i];
            // Keeps buttons with equal labels apart, since ImGui derives a widget's identity from
            // its label.
            ImGui::PushID(b.id);
            if (i > 0) {
                const float width = ImGui::CalcTextSize(b.label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
                // Wraps the row: if the last button ends at 500, with spacing 8 and a width of
                // 100, the next would end at 608 and stays on the line only when right is larger.
                if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width < right) ImGui::SameLine();
            }
            if (ImGui::Button(b.label.c_str())) pressed = b.id;
            ImGui::PopID();
        }
        if (pressed) console_.Press(pressed);

        console_.StateHistory(history_);
        historyText_.clear();
        // Puts the separator before each name but the first, as in "Menu  >  Race".
        for (const std::string& s : history_) historyText_ += (historyText_.empty() ? "" : "  >  ") + s;
        ImGui::TextWrapped("Game states: %s", historyText_.empty() ? "(none)" : historyText_.c_str());

        ImGui::Separator();
        if (ImGui::SmallButton("Clear log")) console_.ClearLog();
        ImGui::BeginChild("log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
        // Measured before the lines are added; one pixel of slack absorbs rounding.
        const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
        for (const DevConsoleLine& line : console_.Lines())
            ImGui::TextColored(LevelColor(line.level), "%s", line.text.c_str());
        // Follow new lines unless the reader scrolled up.
        if (atBottom) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    // ImGui requires End even when Begin returned false for a collapsed window.
    ImGui::End();
    // The title bar's close button clears open; the model is told after the window is finished.
    if (!open) console_.Close();
}

} // namespace vesk
