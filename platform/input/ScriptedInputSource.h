#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSource.h"

namespace vesk {

/// Input fed by code: tests and the autoplay bot queue events between frames, and the next frame
/// sees them, in the order they were queued. The same script gives the same input every run.
class ScriptedInputSource : public InputSource {
public:
    /// Primary pointer button down at `position` (screen pixels, origin bottom-left).
    void PressPointer(glm::vec2 position);
    /// Pointer moved to `position`.
    void MovePointer(glm::vec2 position);
    /// Primary pointer button up where the pointer is now (the last position queued or reported).
    void ReleasePointer();
    /// Primary pointer button up at `position`.
    void ReleasePointer(glm::vec2 position);

    /// Finger `fingerId` (0 and up) touches the screen at `position`.
    void BeginTouch(int fingerId, glm::vec2 position);
    /// Finger `fingerId` moves to `position`.
    void MoveTouch(int fingerId, glm::vec2 position);
    /// Finger `fingerId` lifts where it is now.
    void EndTouch(int fingerId);
    /// Finger `fingerId` lifts at `position`.
    void EndTouch(int fingerId, glm::vec2 position);
    /// The system takes finger `fingerId` away.
    void CancelTouch(int fingerId);

    /// Key `name` (an SDL key name: "Left", "A", "Space", "`") goes down.
    void PressKey(std::string_view name);
    /// Key `name` goes up.
    void ReleaseKey(std::string_view name);

    /// Any event, as queued by the helpers above.
    void Queue(InputEvent event);
    /// Events queued and not yet polled.
    size_t Pending() const { return queued_.size(); }

    void Poll(std::vector<InputEvent>& out) override;

private:
    glm::vec2 LastFingerPosition(int fingerId) const;

    std::vector<InputEvent> queued_;
    glm::vec2 pointer_{0.0f};
    // Where each finger was last sent, so that EndTouch without a position lifts it in place.
    std::vector<std::pair<int, glm::vec2>> fingers_;
};

} // namespace vesk
