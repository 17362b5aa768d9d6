#pragma once

#include "core/SmartScript.h"

namespace vesk {

/// One dot of a dot row: a filled and an empty look, one shown at a time. A change of look pops
/// the shown look, except before the dot's first frame and in its first 0.1 s (so that a row drawn
/// at start-up stays still).
class Dot : public SmartScript {
public:
    /// Game seconds after the start during which changes do not pop.
    static constexpr float kQuietTime = 0.1f;

    /// The filled look; may be missing.
    Ref<GameObject> _onBody;
    /// The empty look; may be missing.
    Ref<GameObject> _offBody;
    /// Game time at which the dot started, seconds; set by code.
    float _timeSinceStart = 0.0f;

    /// Shows the filled look when `filled`, else the empty one, and hides the other.
    void SetIsFilled(bool filled);

    /// Records the game time as the dot's start.
    void Start() override;

private:
    // A row may draw its dots before their first frame; they never pop before it.
    bool started_ = false;
};

} // namespace vesk
