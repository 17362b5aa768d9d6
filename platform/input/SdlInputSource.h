#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/scene/SceneServices.h"

union SDL_Event;

namespace vesk {

/// Input from SDL: the mouse's left button (and SDL's mouse events made from the first finger) is
/// the primary pointer, SDL_FINGER* events are touches, key events are keys by SDL key name.
/// Window coordinates (origin top-left) become screen pixels of the screen size it is handed, with
/// the origin bottom-left.
///
/// It takes only the keyboard, text, mouse, touch and gesture events from SDL's queue; window,
/// application and quit events stay queued for the window's own loop. Code that needs the raw
/// input events too (the developer console) gets each one through a listener.
class SdlInputSource : public InputSource {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    /// Starts SDL's event subsystem (counted: others may have started it too); throws Error when
    /// SDL cannot start it. Maps onto `*screen` (the engine's, which must outlive it; null: the
    /// default 1280 x 720).
    explicit SdlInputSource(const ScreenSize* screen = nullptr);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// Calls `listener` with every event this source takes from the queue; returns an id.
    int AddListener(Listener listener);
    /// Removes the listener with id `id`; unknown ids are ignored.
    void RemoveListener(int id);

    void Poll(std::vector<InputEvent>& out) override;

private:
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    glm::vec2 MouseToScreen(uint32_t windowId, int x, int y) const;
    glm::vec2 FingerToScreen(float x, float y) const;
    // A small id for an SDL finger (the smallest free one), kept while the finger is down.
    int FingerIndex(int64_t touchId, int64_t fingerId, bool allocate);
    void ReleaseFinger(int64_t touchId, int64_t fingerId);

    struct Finger {
        int64_t touchId;
        int64_t fingerId;
        int index;
    };
    const ScreenSize* screen_;
    std::vector<Finger> fingers_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

} // namespace vesk
