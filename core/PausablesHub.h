#pragma once

#include <vector>

#include "core/ILazy.h"
#include "core/SmartScript.h"

namespace vesk {

class GameStateMachine;
class PausablesMember;

/// Collects the components marked pausable. The list belongs to the class, so it outlives scene
/// loads; dead members stay until pruned. No state pauses anything yet: the hub subscribes its
/// update under the abstract GameState, which no push ever reaches.
class PausablesHub : public SmartScript, public ILazy {
public:
    /// Finds the state machine and subscribes the update step with this object as owner.
    /// Throws Error when the scene has no GameStateMachine and none may be created.
    void OnEnable() override;

    /// Appends a member (no duplicate check).
    void AddPausable(PausablesMember& member);
    /// Drops every member that has been destroyed; changes nothing else.
    void UpdatePausablesActivityAccordingToState();

    /// The class-wide list, oldest first; destroyed members read as null until pruned.
    static const std::vector<Ref<PausablesMember>>& Pausables() { return List(); }
    /// The machine found when the hub was switched on; null before.
    GameStateMachine* StateMachine() const;

private:
    static std::vector<Ref<PausablesMember>>& List();

    Ref<GameStateMachine> _gameStateMachine;
};

} // namespace vesk
