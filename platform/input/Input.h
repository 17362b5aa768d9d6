#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputSource.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class ScriptedInputSource;

/// Where a touch is in its life during the current frame.
enum class TouchPhase {
    Began,      ///< the finger touched the screen this frame
    Moved,      ///< the finger moved this frame
    Stationary, ///< the finger rests on the screen
    Ended,      ///< the finger lifted this frame; the touch is gone next frame
    Canceled,   ///< the system took the finger away this frame; gone next frame
};

/// One finger on the screen during the current frame.
struct Touch {
    int fingerId = 0;               ///< small id, unique among the fingers on the screen
    glm::vec2 position{0.0f};       ///< screen pixels, origin bottom-left (y up)
    glm::vec2 deltaPosition{0.0f};  ///< pixels moved since the previous frame (0 when it rested)
    TouchPhase phase = TouchPhase::Began;
};

/// The input state of the current frame: touches, the primary pointer (the mouse's left button,
/// or the first finger on a touch screen) and keys by name. It reads its source at the first step
/// of every frame; everything read during a frame stays the same until the next one.
///
/// Every change lasts at least one frame: a press and a release of the same button, key or finger
/// that arrive in one frame are split over two frames (the release and everything after it wait),
/// so "down this frame" and "up this frame" are each seen exactly once.
class Input : public EngineModule {
public:
    /// Starts with a scripted source (headless runs, tests).
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Replaces the source; whatever the old one held down is released (touches canceled) at the
    /// next frame.
    void SetSource(std::unique_ptr<InputSource> source);
    /// The source in use.
    InputSource& Source() { return *source_; }
    /// The scripted source in use; throws Error when input comes from elsewhere.
    ScriptedInputSource& Script();

    /// The fingers on the screen, in the order they touched down.
    const std::vector<Touch>& Touches() const { return touches_; }
    /// Fingers on the screen (touches of this frame, ended and canceled ones included).
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` (0..TouchCount()-1); throws Error outside that range.
    const Touch& GetTouch(int index) const;

    /// The pointer in screen pixels, origin bottom-left (y up); where it was last seen.
    glm::vec2 PointerPosition() const { return pointerPosition_; }
    /// The primary button went down this frame.
    bool PointerDown() const { return pointerDown_; }
    /// The primary button is held.
    bool PointerHeld() const { return pointerHeld_; }
    /// The primary button went up this frame.
    bool PointerUp() const { return pointerUp_; }

    /// Key `name` (SDL key name, any letter case: "Left", "A", "Space", "`") went down this frame.
    bool GetKeyDown(std::string_view name) const;
    /// Key `name` is held.
    bool GetKey(std::string_view name) const;
    /// Key `name` went up this frame.
    bool GetKeyUp(std::string_view name) const;
    /// Some key or the primary pointer button is held.
    bool AnyKey() const;
    /// Some key or the primary pointer button went down this frame.
    bool AnyKeyDown() const;

    /// Frame step 1: ends the previous frame's changes and applies the source's new events.
    void PollInput() override;

private:
    struct KeyState {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void BeginFrame();
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyTouch(const InputEvent& event);
    bool ApplyKey(const InputEvent& event);
    const KeyState* FindKey(std::string_view name) const;
    KeyState& KeyFor(std::string_view name);
    Touch* FindTouch(int fingerId);

    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> pending_; // polled but not yet applied, oldest first
    std::vector<Touch> touches_;
    std::vector<KeyState> keys_;
    glm::vec2 pointerPosition_{0.0f};
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
};

} // namespace vesk
