/*
 * Alternates between patrolling through the navigation agent and chasing a gatherer through the
 * character controller. Entering the patrol state switches the agent on and leaving it switches
 * the agent off, so the two do not compete for the object's position during a hunt. The transition
 * conditions also keep the hunt's timing: one stores when the hunt began, the other when the next
 * may begin.
 */
#include "ai/Beast.h"

#include "ai/Gatherer.h"
#include "ai/LambdaState.h"
#include "ai/MoveTowardsTargetState.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vesk {

namespace {
// A remaining path shorter than this reaches a patrol point, units.
constexpr float kArrived = 1.0f;
// A hunted gatherer this much farther than the hunting radius has got away.
constexpr float kEscapeFactor = 1.5f;
} // namespace

// Without a character controller hunt_ stays null, so the patrol state never matches it.
bool Beast::Hunting() const { return _fsm && _fsm->CurrentState() == hunt_; }

Transform* Beast::NearestGatherer(float radius) const {
    // The list is a member only to reuse its storage between searches. Its raw pointers are
    // refilled on each call and are not meant to be read afterwards.
    gatherers_.clear();
    GetGameObject().GetScene().FindObjectsOfType(gatherers_);
    return GetNearest(gatherers_, radius, [](const Gatherer&) { return true; });
}

void Beast::Patrol() {
    NavMeshAgent* agent = _agent.Get();
    if (!agent || _destinations.empty() || agent->RemainingDistance() >= kArrived) return;
    const int count = static_cast<int>(_destinations.size());
    // The next point that exists; a list of missing points leaves it standing.
    for (int tries = 0; tries < count; ++tries) {
        // The index moves on before it is used, so three points are visited as 1, 2, 0, 1. The
        // loop tries each entry at most once, ending with the current one.
        _index = (_index + 1) % count;
        if (const Transform* point = _destinations[_index].Get()) {
            agent->SetDestination(point->Position());
            return;
        }
    }
}

void Beast::InitStateMachine() {
    _agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    _cc = Ref<CharacterController>(GetComponent<CharacterController>());
    if (!_agent.Get()) Log::Error("Beast on '" + Name() + "' has no NavMeshAgent; it does not patrol");
    _fsm = MakeMachine();
    Scene& scene = GetGameObject().GetScene();
    auto& patrol = _fsm->AddState<LambdaState>(
        [this, &scene] {
            NavMeshAgent* agent = _agent.Get();
            if (!agent) return;
            agent->SetEnabled(true);
            // A hunt may have left it beside the mesh: it steps back on where it stands.
            if (NavMesh::Exists(scene)) agent->Warp(GetTransform().Position());
        },
        [this] { Patrol(); },
        [this] {
            if (NavMeshAgent* agent = _agent.Get()) agent->SetEnabled(false);
        },
        "Patrol");
    AIState* hunt = nullptr;
    if (CharacterController* cc = _cc.Get()) {
        hunt = &_fsm->AddState<MoveTowardsTargetState>(GetTransform(), *cc, [this] { return NearestGatherer(_huntRadius); },
                                                        _huntSpeedRange, 1, "Hunt");
    } else {
        Log::Error("Beast on '" + Name() + "' has no CharacterController; it patrols but does not hunt");
    }
    hunt_ = hunt;
    if (hunt) {
        auto& chase = static_cast<MoveTowardsTargetState&>(*hunt);
        At(patrol, chase, [this] {
            // The rest time is tested first, so the scene is not searched while the beast rests.
            // nextHunt_ starts at 0, which lets the first hunt begin without a wait.
            if (GameTime() < nextHunt_ || !NearestGatherer(_huntRadius)) return false;
            // The condition has a side effect: answering true also starts the hunt's clock, which
            // the way back to patrol measures against.
            huntStarted_ = GameTime();
            return true;
        });
        At(chase, patrol, [this, &chase] {
            const Transform* target = chase.Target();
            // The null test must come before the distances, which read the target. With the
            // default values a hunt begun at 10 s ends at 14 s at the latest, or sooner if the
            // gatherer is farther than 9 units (6 * 1.5) or nearer than 1. Ending at 14 s allows
            // the next hunt from 20 s.
            const bool over = GameTime() - huntStarted_ >= _huntDuration || !target ||
                              glm::distance(target->Position(), GetTransform().Position()) > _huntRadius * kEscapeFactor ||
                              glm::distance(target->Position(), GetTransform().Position()) < _catchDistance;
            if (over) nextHunt_ = GameTime() + _restDuration;
            return over;
        });
    }
    _fsm->SetState(patrol);
}

} // namespace vesk
