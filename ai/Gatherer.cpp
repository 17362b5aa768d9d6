/*
 * Builds the gatherer's machine and keeps its load. The normal round is search, walk, harvest,
 * return and unload, while a detected beast leads to fleeing from any state and then back to the
 * search. The states do the work and store their results here (target, stockpile, load), and the
 * conditions read those results to choose the next state. Changes of the load raise
 * OnGatheredChanged once the new count is stored.
 */
#include "ai/Gatherer.h"

#include <string>

#include "ai/EnemyDetector.h"
#include "ai/GatherableResource.h"
#include "ai/GathererStates.h"
#include "ai/StockPile.h"
#include "ai/WoodDropper.h"
#include "platform/animator/Animator.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace vesk {

namespace {
// A node or the stockpile closer than this is reached, units.
constexpr float kReach = 1.0f;
// Seconds without moving after which a walk to a node is given up.
constexpr float kStuckLimit = 1.0f;
} // namespace

GatherableResource* Gatherer::Target() const { return target_.Get(); }
void Gatherer::SetTarget(GatherableResource* target) { target_ = Ref<GatherableResource>(target); }
StockPile* Gatherer::Stockpile() const { return stockPile_.Get(); }
void Gatherer::SetStockpile(StockPile* stockPile) { stockPile_ = Ref<StockPile>(stockPile); }
NavMeshAgent* Gatherer::Agent() const { return agent_.Get(); }
Animator* Gatherer::GetAnimator() const { return animator_.Get(); }
EnemyDetector* Gatherer::Detector() const { return detector_.Get(); }
ParticleSystem* Gatherer::Particles() const { return particles_.Get(); }

float Gatherer::DistanceTo(const glm::vec3& point) const { return glm::distance(GetTransform().Position(), point); }

void Gatherer::InitStateMachine() {
    agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
    animator_ = Ref<Animator>(GetComponent<Animator>());
    // The detector is added when the object lacks one, so the flee transitions work without it
    // being set up by hand.
    detector_ = Ref<EnemyDetector>(GetComponent<EnemyDetector>() ? GetComponent<EnemyDetector>()
                                                                 : GetGameObject().AddComponent<EnemyDetector>());
    particles_ = Ref<ParticleSystem>(GetComponentInChildren<ParticleSystem>());
    if (!agent_.Get()) Log::Error("Gatherer on '" + Name() + "' has no NavMeshAgent; it cannot walk");
    // Each walk starts when its state is entered.
    if (NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(false);

    _fsm = MakeMachine();
    auto& search = _fsm->AddState<SearchForResource>(*this);
    auto& moveToResource = _fsm->AddState<MoveToSelectedResource>(*this);
    auto& harvest = _fsm->AddState<HarvestResource>(*this);
    auto& returnToStockpile = _fsm->AddState<ReturnToStockpile>(*this);
    auto& place = _fsm->AddState<PlaceResourcesInStockpile>(*this);
    auto& flee = _fsm->AddState<Flee>(*this);

    // The conditions look the target up anew each time and test for null before reading it, since
    // the node may be gone by then.
    auto hasTarget = [this] { return Target() != nullptr; };
    auto nearTarget = [this] { return Target() && DistanceTo(Target()->GetTransform().Position()) < kReach; };
    // A missing node counts as empty, so a gatherer whose node vanished goes back to searching.
    auto targetEmpty = [this] { return !Target() || Target()->IsDepleted(); };
    auto full = [this] { return _gathered >= _maxCarried; };
    auto nearStockpile = [this] { return Stockpile() && DistanceTo(Stockpile()->GetTransform().Position()) < kReach; };
    auto enemyInRange = [this] { return Detector() && Detector()->EnemyInRange(); };

    At(search, moveToResource, hasTarget);
    // Nothing is left to harvest: a part load still goes to the stockpile.
    At(search, returnToStockpile, [this, &search] { return search.FoundNone() && _gathered > 0; });
    // TimeStuck is set to 0 on entering the walk, so each walk has its own limit.
    At(moveToResource, search, [&moveToResource] { return moveToResource.TimeStuck > kStuckLimit; });
    At(moveToResource, harvest, nearTarget);
    // Excluding a full load keeps this apart from the next transition when the last unit of a node
    // also fills the load: at 20/20 it goes to the stockpile, at 12/20 it searches for another
    // node.
    At(harvest, search, [targetEmpty, full] { return targetEmpty() && !full(); });
    At(harvest, returnToStockpile, full);
    At(returnToStockpile, place, nearStockpile);
    // Unloading takes one unit per tick, so the state lasts until the load reaches 0.
    At(place, search, [this] { return _gathered == 0; });
    _fsm->AddAnyTransition(flee, enemyInRange);
    // The detector holds on to a beast for a while after it leaves the trigger, so the flight
    // outlasts the contact.
    At(flee, search, [enemyInRange] { return !enemyInRange(); });
    _fsm->SetState(search);
}

// The leading space parts the count from the state's name, to which AIBase::DebugText appends it,
// as in " 5/20".
std::string Gatherer::GetAdditionalFsmDebugInfo() const {
    std::string info = " ";
    info += std::to_string(_gathered);
    info += '/';
    info += std::to_string(_maxCarried);
    return info;
}

void Gatherer::TakeFromTarget() {
    GatherableResource* target = Target();
    // The load grows only when the node really gave a unit, so none is created from an empty node.
    if (!target || !target->Take()) return;
    ++_gathered;
    OnGatheredChanged.Raise(_gathered);
}

bool Gatherer::Take() {
    // The result tells the caller whether a unit left the load; PlaceResourcesInStockpile adds to
    // the pile only on true.
    if (_gathered <= 0) return false;
    --_gathered;
    OnGatheredChanged.Raise(_gathered);
    return true;
}

void Gatherer::DropAllResources() {
    if (_gathered <= 0) return;
    WoodDropper* dropper = GetGameObject().GetScene().FindObjectOfType<WoodDropper>();
    if (!dropper) {
        // Keeping the load is better than losing it: it still reaches the stockpile later.
        Log::Error("Gatherer on '" + Name() + "' found no WoodDropper in the scene; it keeps its load");
        return;
    }
    // The load is cleared only after the drop succeeded. On failure the gatherer still carries it,
    // and no change is raised.
    if (!dropper->Drop(_gathered, GetTransform().Position())) return;
    _gathered = 0;
    OnGatheredChanged.Raise(0);
}

} // namespace vesk
