#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vesk {

/// One raw input happening, as a source reports it. Positions are screen pixels with the origin
/// at the bottom-left corner (y up).
struct InputEvent {
    enum class Kind {
        PointerDown, ///< the primary pointer button went down at `position`
        PointerMove, ///< the pointer moved to `position` (button held or not)
        PointerUp,   ///< the primary pointer button went up at `position`
        TouchBegin,  ///< finger `fingerId` touched the screen at `position`
        TouchMove,   ///< finger `fingerId` moved to `position`
        TouchEnd,    ///< finger `fingerId` lifted at `position`
        TouchCancel, ///< the system took finger `fingerId` away (no swipe, no tap)
        KeyDown,     ///< key `key` went down (auto-repeat is not reported)
        KeyUp,       ///< key `key` went up
    };
    Kind kind = Kind::PointerMove;
    int fingerId = 0;         ///< touches only: small id, unique among the fingers on the screen
    glm::vec2 position{0.0f}; ///< pointer and touches: screen pixels, origin bottom-left
    std::string key;          ///< keys only: SDL key name ("Left", "A", "Space", "`")
};

/// Where input comes from: the window's events or a script. `Input` asks it once per frame, at
/// the frame's first step, for everything that happened since the previous call.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events since the last call to `out`, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

} // namespace vesk
