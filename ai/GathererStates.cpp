/*
 * Carries out the gatherer's work, one state class for each step of its round. The states pass
 * results on through the gatherer: the search sets the target that walking and harvesting use, and
 * the return sets the stockpile that unloading uses. The walking states and the flight switch the
 * navigation agent on when entered and off when left, so a state that needs it must enable it
 * itself. Switching between states is left to the transitions set in Gatherer.
 */
#include "ai/GathererStates.h"

#include <algorithm>

#include "ai/Beast.h"
#include "ai/EnemyDetector.h"
#include "ai/GatherableResource.h"
#include "ai/Gatherer.h"
#include "ai/StockPile.h"
#include "platform/animator/Animator.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

const int kSpeed = Animator::StringToHash("Speed");
const int kHarvest = Animator::StringToHash("Harvest");
const int kFlee = Animator::StringToHash("Flee");
// How many of the nearest nodes a search chooses among.
constexpr size_t kNearestChoices = 5;
// The largest random key a search draws, so keys are 0 up to, not including, 2147483647.
constexpr int kMaxKey = 2147483646;
// A flee point is searched for on the mesh within this distance.
constexpr float kFleeSnapDistance = 10.0f;
// A remaining path shorter than this means it has (nearly) arrived, units.
constexpr float kArrived = 1.0f;

// May be null, so callers check it before reading the time.
const Time* ClockOf(const Gatherer& g) { return g.GetGameObject().GetScene().Services().time; }

// Switches the gatherer's agent on and sends it to `destination`; animator "Speed" 1.
void WalkTo(Gatherer& g, const glm::vec3& destination) {
    // The agent is enabled before it gets its destination, because the previous walk left it
    // switched off.
    if (NavMeshAgent* agent = g.Agent()) {
        agent->SetEnabled(true);
        agent->SetDestination(destination);
    }
    if (Animator* animator = g.GetAnimator()) animator->SetFloat(kSpeed, 1.0f);
}

void StopWalking(Gatherer& g) {
    if (NavMeshAgent* agent = g.Agent()) agent->SetEnabled(false);
    if (Animator* animator = g.GetAnimator()) animator->SetFloat(kSpeed, 0.0f);
}

} // namespace

void SearchForResource::Tick() {
    const glm::vec3 here = gatherer_.GetTransform().Position();
    nodes_.clear();
    gatherer_.GetGameObject().GetScene().FindObjectsOfType(nodes_);
    candidates_.clear();
    for (GatherableResource* node : nodes_)
        candidates_.push_back({node, glm::distance(here, node->GetTransform().Position()), 0, static_cast<int>(candidates_.size())});
    // Ties keep the scene order; std::sort, unlike stable_sort, needs no scratch buffer.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        // The scene order breaks ties between equal distances, so the sorted order is fully
        // determined.
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    // Empty nodes are removed before the list is cut, so they use up none of the choices: of seven
    // nodes whose nearest two are empty, the other five all remain.
    std::erase_if(candidates_, [](const Candidate& c) { return c.node->IsDepleted(); });
    if (candidates_.size() > kNearestChoices) candidates_.resize(kNearestChoices);
    for (size_t i = 0; i < candidates_.size(); ++i) {
        // Each remaining node draws a random key and the smallest key wins, which spreads
        // gatherers over nearby nodes. The order is renumbered by distance, so equal keys favour
        // the nearer node.
        candidates_[i].key = VeskMath::Random(0, kMaxKey);
        candidates_[i].order = static_cast<int>(i);
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    // Setting null also clears an old target. Together with foundNone_ this lets a gatherer with a
    // part load head for the stockpile, while one with no load keeps searching.
    gatherer_.SetTarget(candidates_.empty() ? nullptr : candidates_.front().node);
    foundNone_ = candidates_.empty();
}

void MoveToSelectedResource::OnEnter() {
    TimeStuck = 0;
    if (const GatherableResource* target = gatherer_.Target()) WalkTo(gatherer_, target->GetTransform().Position());
}

void MoveToSelectedResource::Tick() {
    const glm::vec3 position = gatherer_.GetTransform().Position();
    // Only a frame without any movement adds to the time, and moving again does not reset it, so
    // the pauses of one walk add up.
    if (glm::distance(position, _lastPosition) <= 0.0f)
        if (const Time* time = ClockOf(gatherer_)) TimeStuck += time->DeltaTime();
    _lastPosition = position;
}

void MoveToSelectedResource::OnExit() { StopWalking(gatherer_); }

void HarvestResource::Tick() {
    if (!gatherer_.Target()) return;
    const Time* time = ClockOf(gatherer_);
    const double now = time ? time->GameTime() : 0.0;
    if (now < _nextTakeResourceTime) return;
    // The rate becomes a pause between units: 2 per second gives 0.5 s. The lower bound avoids a
    // division by zero, so a rate of 0 waits 1000 s.
    _nextTakeResourceTime = now + 1.0 / std::max(_resourcesPerSecond, 1e-3f);
    gatherer_.TakeFromTarget();
    if (Animator* animator = gatherer_.GetAnimator()) animator->SetTrigger(kHarvest);
}

void ReturnToStockpile::OnEnter() {
    // The pile is looked up anew for each trip. When there is none, null is stored, the arrival
    // condition stays false and no walk starts.
    StockPile* pile = gatherer_.GetGameObject().GetScene().FindObjectOfType<StockPile>();
    gatherer_.SetStockpile(pile);
    if (pile) WalkTo(gatherer_, pile->GetTransform().Position());
}

void ReturnToStockpile::OnExit() { StopWalking(gatherer_); }

void PlaceResourcesInStockpile::Tick() {
    StockPile* pile = gatherer_.Stockpile();
    // The pile is tested first, so no unit leaves the load without a pile to receive it.
    if (pile && gatherer_.Take()) pile->Add();
}

void Flee::OnEnter() {
    NavMeshAgent* agent = gatherer_.Agent();
    if (agent) {
        // The state being left may have switched the agent off, so it is enabled before its path
        // is cleared.
        agent->SetEnabled(true);
        // The way it was going may lead to the beast: the first tick picks a flight.
        agent->ResetPath();
    }
    gatherer_.DropAllResources();
    if (Animator* animator = gatherer_.GetAnimator()) animator->SetBool(kFlee, true);
    if (agent) {
        // The normal speed has to be saved before it is overwritten, since OnExit restores it from
        // here.
        _initialSpeed = agent->speed;
        agent->speed = FLEE_SPEED;
    }
    if (ParticleSystem* particles = gatherer_.Particles()) particles->Play();
}

void Flee::Tick() {
    NavMeshAgent* agent = gatherer_.Agent();
    const EnemyDetector* detector = gatherer_.Detector();
    // A new flight point is chosen only when the last one is nearly reached, so the gatherer does
    // not change direction every frame.
    if (!agent || agent->RemainingDistance() >= kArrived) return;
    const glm::vec3 here = gatherer_.GetTransform().Position();
    glm::vec3 away(0.0f);
    if (const Beast* beast = detector ? detector->DetectedBeast() : nullptr) {
        const glm::vec3 delta = here - beast->GetTransform().Position();
        // Normalizing a vector of length zero would give invalid numbers. When both stand on the
        // same spot, or no beast is known, the direction stays zero and the point is where the
        // gatherer stands.
        if (glm::length(delta) > 1e-5f) away = glm::normalize(delta);
    }
    // With the beast at (0, 0, 0) and the gatherer at (3, 0, 0), the direction is (1, 0, 0) and
    // the point lies FLEE_DISTANCE farther along x.
    const glm::vec3 point = here + away * FLEE_DISTANCE;
    Scene& scene = gatherer_.GetGameObject().GetScene();
    // If no mesh lies near that point, the gatherer's own position becomes the destination, and a
    // later tick tries again.
    agent->SetDestination(NavMesh::SamplePosition(scene, point, kFleeSnapDistance).value_or(here));
}

void Flee::OnExit() {
    if (NavMeshAgent* agent = gatherer_.Agent()) {
        // Undoes OnEnter's change, so the next walk runs at the normal speed.
        agent->speed = _initialSpeed;
        agent->SetEnabled(false);
    }
    if (Animator* animator = gatherer_.GetAnimator()) animator->SetBool(kFlee, false);
}

} // namespace vesk
