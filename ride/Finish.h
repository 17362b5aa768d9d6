#pragma once

#include "gameplay/OnceObjectInteractor.h"

namespace vesk {

class Player;

/// The finish line: the first touch of the player, by trigger or collision, wins the level.
class Finish : public OnceObjectInteractor<Player> {
public:
    /// Switched on at the win; may be missing.
    Ref<GameObject> _activateOnWin;

protected:
    /// Pushes a new win state on the scene's state machine and switches on _activateOnWin.
    void OnInteract(Player& player) override;
};

} // namespace vesk
