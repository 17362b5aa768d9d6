/*
 * Takes input events from SDL's queue and reports them as small finger numbers, key names and
 * pixel positions with y up. Poll pumps SDL, fetches events in batches, runs each through
 * Translate and then passes the raw event to the listeners, including events Translate has no use
 * for. fingers_ links SDL's ids to the small indices from touch down to lift.
 */
#include "platform/input/SdlInputSource.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "platform/base/Error.h"

namespace vesk {

SdlInputSource::SdlInputSource(const ScreenSize* screen) : screen_(screen) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw Error(std::string("SDL cannot start its event queue: ") + SDL_GetError());
    fingers_.reserve(10);
}

SdlInputSource::~SdlInputSource() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

int SdlInputSource::AddListener(Listener listener) {
    // Ids count up from 1 and are not reused, so a stale id removes nothing.
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void SdlInputSource::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    // SDL_PeepEvents reads the queue without gathering new input from the system, so the pump has
    // to come first.
    SDL_PumpEvents();
    constexpr int kBatch = 32;
    SDL_Event batch[kBatch];
    // Two ranges, so that joystick events in between stay queued for their own readers.
    for (const auto& [first, last] : {std::pair<Uint32, Uint32>{SDL_KEYDOWN, SDL_MOUSEWHEEL},
                                     std::pair<Uint32, Uint32>{SDL_FINGERDOWN, SDL_MULTIGESTURE}}) {
        int got = 0;
        do {
            // A full batch means more may be waiting: 70 events come as 32, 32 and 6, and the
            // short batch ends the loop. An error gives a negative count, which ends it too.
            got = SDL_PeepEvents(batch, kBatch, SDL_GETEVENT, first, last);
            for (int i = 0; i < got; ++i) {
                Translate(batch[i], out);
                // By index: a listener may add another one.
                for (size_t k = 0; k < listeners_.size(); ++k) listeners_[k].second(batch[i]);
            }
        } while (got == kBatch);
    }
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return;
        out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, 0,
                       MouseToScreen(e.button.windowID, e.button.x, e.button.y), {}});
        return;
    case SDL_MOUSEMOTION:
        out.push_back({Kind::PointerMove, 0, MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y), {}});
        return;
    case SDL_FINGERDOWN: {
        const int index = FingerIndex(e.tfinger.touchId, e.tfinger.fingerId, true);
        out.push_back({Kind::TouchBegin, index, FingerToScreen(e.tfinger.x, e.tfinger.y), {}});
        return;
    }
    case SDL_FINGERMOTION: {
        // A motion allocates no index: a finger whose start was not seen gets -1 and its event is
        // dropped.
        const int index = FingerIndex(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (index >= 0) out.push_back({Kind::TouchMove, index, FingerToScreen(e.tfinger.x, e.tfinger.y), {}});
        return;
    }
    case SDL_FINGERUP: {
        const int index = FingerIndex(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (index < 0) return;
        ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
        out.push_back({Kind::TouchEnd, index, FingerToScreen(e.tfinger.x, e.tfinger.y), {}});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        // A key whose symbol has no name falls back to the name of its physical position; with
        // neither, the event is dropped.
        if (!name || !*name) name = SDL_GetScancodeName(e.key.keysym.scancode);
        if (!name || !*name) return;
        // The name is copied into the event at once, as SDL may reuse its buffer on the next call.
        out.push_back({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, {}, name});
        return;
    }
    default:
        return;
    }
}

glm::vec2 SdlInputSource::MouseToScreen(uint32_t windowId, int x, int y) const {
    const ScreenSize screen = screen_ ? *screen_ : ScreenSize{};
    float sx = 1.0f, sy = 1.0f;
    // A high-density window reports the mouse in window points; the screen size is in pixels.
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(screen.width) / static_cast<float>(w);
            sy = static_cast<float>(screen.height) / static_cast<float>(h);
        }
    }
    // With a 640 x 360 window and a 1280 x 720 screen the scale is 2: (100, 0) becomes (200, 719),
    // and y = 359 becomes 1.
    return {static_cast<float>(x) * sx, static_cast<float>(screen.height - 1) - static_cast<float>(y) * sy};
}

glm::vec2 SdlInputSource::FingerToScreen(float x, float y) const {
    // SDL normalises finger positions over (size - 1), so the far edge maps to the last pixel.
    const ScreenSize screen = screen_ ? *screen_ : ScreenSize{};
    // On 1280 x 720, x = 1 lands on 1279, y = 0 on 719 and y = 1 on 0.
    return {x * static_cast<float>(screen.width - 1), (1.0f - y) * static_cast<float>(screen.height - 1)};
}

// Matches on device and finger id together, since two touch devices may use the same finger id. A
// finger already known keeps its index even when allocate is true.
int SdlInputSource::FingerIndex(int64_t touchId, int64_t fingerId, bool allocate) {
    for (const Finger& f : fingers_)
        if (f.touchId == touchId && f.fingerId == fingerId) return f.index;
    if (!allocate) return -1;
    // With fingers 0 and 1 down, lifting 0 frees that number while the other finger keeps 1; the
    // next one to land gets 0.
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [index](const Finger& f) { return f.index == index; })) ++index;
    fingers_.push_back({touchId, fingerId, index});
    return index;
}

void SdlInputSource::ReleaseFinger(int64_t touchId, int64_t fingerId) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

} // namespace vesk
