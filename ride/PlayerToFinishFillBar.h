#pragma once

#include "interface/FillBarBase.h"

namespace vesk {

class Finish;
class Player;

/// Fills with the player's progress along the track (world x) from where it started to the finish.
class PlayerToFinishFillBar : public FillBarBase {
public:
    /// Spans (world units) shorter than this count as a start on the finish line.
    static constexpr float kMinSpan = 1e-3f;

    /// The scene's player, found at set-up; may be missing (the bar then stays empty).
    Ref<Player> _player;
    /// The scene's finish line, found at set-up; may be missing (the bar then stays empty).
    Ref<Finish> _finish;

    /// Finds the player and the finish and remembers the player's start x.
    void Start() override;

protected:
    /// (player x − start x) / (finish x − start x), clamped to [0, 1]; with the start on the
    /// finish line, 1 once the player is level with it or beyond, else 0.
    float Calculate() override;

private:
    float startX_ = 0.0f;
};

} // namespace vesk
