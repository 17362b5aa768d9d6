/*
 * Holds the console's state without drawing it: log lines arrive through a log sink, frame figures
 * through RecordFrame, and button presses run the registered actions. The line buffer and the
 * frame window are both bounded, so a long session does not grow them.
 */
#include "platform/devconsole/DevConsole.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/devconsole/DevConsoleSettings.h"
#include "platform/devconsole/DevConsoleStateProvider.h"

namespace vesk {

DevConsole::DevConsole(size_t maxLines) : maxLines_(std::max<size_t>(maxLines, 1)) {
    // The sink captures this object's address, so it must stay in place until the destructor
    // removes the sink.
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view message) { AddLine(level, message); });
}

DevConsole::~DevConsole() { Log::RemoveSink(sinkId_); }

void DevConsole::SetStateProvider(std::unique_ptr<const DevConsoleStateProvider> provider) {
    provider_ = std::move(provider);
}

void DevConsole::ApplySettings(const DevConsoleSettings& settings) {
    SetEnabled(settings.enabled);
    toggleKey_ = settings.toggleKey;
    // A negative count cast straight to size_t would become a huge limit, so zero and below become
    // 1.
    SetMaxLines(settings.maxLogLines > 0 ? static_cast<size_t>(settings.maxLogLines) : 1);
}

void DevConsole::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) open_ = false;
}

bool DevConsole::Open() {
    open_ = enabled_;
    return open_;
}

bool DevConsole::Toggle() {
    if (open_) Close();
    else Open();
    return open_;
}

void DevConsole::SetMaxLines(size_t maxLines) {
    maxLines_ = std::max<size_t>(maxLines, 1);
    while (lines_.size() > maxLines_) lines_.pop_front();
}

void DevConsole::AddLine(LogLevel level, std::string_view message) {
    // Room is made before adding; as the limit is at least 1, the new line always fits.
    if (lines_.size() >= maxLines_) lines_.pop_front();
    lines_.push_back({level, Log::StripTags(message)});
}

int DevConsole::AddButton(std::string label, Action action) {
    const int id = nextButtonId_++;
    buttons_.push_back({id, std::move(label), std::move(action)});
    return id;
}

void DevConsole::RemoveButton(int id) {
    std::erase_if(buttons_, [id](const Button& b) { return b.id == id; });
}

bool DevConsole::Press(int id) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [id](const Button& b) { return b.id == id; });
    if (it == buttons_.end()) return false;
    // A copy, since the action may add or remove buttons.
    const Action action = it->action;
    // Copied too, because the error message needs it after the action has run.
    const std::string label = it->label;
    // Calling an empty std::function would throw; the button exists, so the press still counts.
    if (!action) return true;
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error("Developer console button \"" + label + "\" failed: " + e.what());
    }
    return true;
}

bool DevConsole::PressLabel(std::string_view label) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [label](const Button& b) { return b.label == label; });
    return it != buttons_.end() && Press(it->id);
}

void DevConsole::RecordFrame(float seconds, int drawCalls) {
    lastFrameTime_ = seconds;
    drawCalls_ = drawCalls;
    // The slots are reused in a ring: with a window of 60, the 61st frame overwrites slot 0.
    frameTimes_[frameCount_ % kFrameWindow] = seconds;
    ++frameCount_;
}

float DevConsole::AverageFrameTime() const {
    // Until the window fills, only the first slots hold frames: after 3 frames the sum is divided
    // by 3, not 60.
    const size_t n = std::min(frameCount_, kFrameWindow);
    if (n == 0) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) sum += frameTimes_[i];
    return sum / static_cast<float>(n);
}

void DevConsole::StateHistory(std::vector<std::string>& out) const {
    out.clear();
    if (provider_) provider_->StateHistory(out);
}

} // namespace vesk
