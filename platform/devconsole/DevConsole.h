#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace vesk {

class DevConsoleSettings;
class DevConsoleStateProvider;

/// One line of the console's log, rich-text tags removed.
struct DevConsoleLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// What the developer console shows and does, without any drawing: whether it is open, the recent
/// log lines, frame statistics, the game's phase history and the buttons the game registered. The
/// overlay draws this model; tests drive it directly.
class DevConsole {
public:
    using Action = std::function<void()>;

    /// A button of the panel, in the order buttons were added.
    struct Button {
        int id = 0;         ///< from AddButton, above 0
        std::string label;  ///< text on the button
        Action action;      ///< run when pressed; may be empty
    };

    /// Starts listening to the log, keeping up to `maxLines` lines (at least 1).
    explicit DevConsole(size_t maxLines = 300);
    ~DevConsole();
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    /// Takes the access settings: whether it may open, its key and how many lines it keeps.
    void ApplySettings(const DevConsoleSettings& settings);
    /// Whether the console may open; when switched off it also closes.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// SDL key name that toggles the panel ("`" by default).
    const std::string& ToggleKey() const { return toggleKey_; }

    bool IsOpen() const { return open_; }
    /// Opens the panel; returns false (and stays closed) when the console is switched off.
    bool Open();
    void Close() { open_ = false; }
    /// Opens a closed panel or closes an open one; returns whether it is open now.
    bool Toggle();

    /// The recent log lines, oldest first.
    const std::deque<DevConsoleLine>& Lines() const { return lines_; }
    size_t MaxLines() const { return maxLines_; }
    /// Keeps at most `maxLines` lines (at least 1), dropping the oldest.
    void SetMaxLines(size_t maxLines);
    void ClearLog() { lines_.clear(); }
    /// Appends a line as a log sink would (used by the sink; tags are stripped here).
    void AddLine(LogLevel level, std::string_view message);

    /// Adds a button at the end of the panel; returns its id for RemoveButton. An empty action
    /// makes a button that does nothing.
    int AddButton(std::string label, Action action);
    /// Removes the button; an unknown id does nothing.
    void RemoveButton(int id);
    const std::vector<Button>& Buttons() const { return buttons_; }
    /// Runs the action of button `id`; an action that throws is logged. False for an unknown id.
    bool Press(int id);
    /// Runs the action of the first button labelled `label`; false when there is none.
    bool PressLabel(std::string_view label);

    /// Notes one frame: its real duration in seconds and the draw calls it issued.
    void RecordFrame(float seconds, int drawCalls);
    /// Real seconds of the last recorded frame; 0 before the first.
    float LastFrameTime() const { return lastFrameTime_; }
    /// Mean of the last (up to 60) recorded frame times, seconds; 0 before the first.
    float AverageFrameTime() const;
    /// Draw calls of the last recorded frame.
    int DrawCalls() const { return drawCalls_; }

    /// Takes `provider` for the phase history, replacing the one before; nullptr removes it.
    void SetStateProvider(std::unique_ptr<const DevConsoleStateProvider> provider);
    /// The phase history's provider; may be missing.
    const DevConsoleStateProvider* StateProvider() const { return provider_.get(); }
    /// Fills `out` with the phase history, oldest first; empty without a provider.
    void StateHistory(std::vector<std::string>& out) const;

private:
    static constexpr size_t kFrameWindow = 60;

    std::deque<DevConsoleLine> lines_;
    size_t maxLines_;
    std::vector<Button> buttons_;
    int nextButtonId_ = 1;
    std::array<float, kFrameWindow> frameTimes_{};
    size_t frameCount_ = 0;
    float lastFrameTime_ = 0.0f;
    int drawCalls_ = 0;
    std::unique_ptr<const DevConsoleStateProvider> provider_;
    std::string toggleKey_ = "`";
    bool enabled_ = true;
    bool open_ = false;
    int sinkId_ = 0;
};

} // namespace vesk
