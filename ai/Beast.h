#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "ai/AIBase.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class CharacterController;
class Gatherer;
class NavMeshAgent;
class Transform;

/// The gatherer sample's hunter: walks its patrol points in turn on the navigation mesh and,
/// when a gatherer comes within its hunting radius, runs at it through its character controller
/// for a while; then it rests on its patrol before it may hunt again.
class Beast : public AIBase {
public:
    /// Patrol points, visited in turn from the second; entries may be missing (skipped).
    std::vector<Ref<Transform>> _destinations;
    /// A gatherer closer than this starts a hunt, units 0..1000.
    float _huntRadius = 6.0f;
    /// Running speed of a hunt, units/s (x one end, y the other), 0..1000.
    glm::vec2 _huntSpeedRange{3.0f, 4.0f};
    /// Longest hunt, seconds 0..3600.
    float _huntDuration = 4.0f;
    /// Seconds of patrol after a hunt before the next one, 0..3600.
    float _restDuration = 6.0f;
    /// A gatherer this close is caught: the hunt ends, units 0..100.
    float _catchDistance = 1.0f;

    /// Index of the patrol point it walks to.
    int Index() const { return _index; }
    /// Whether it is hunting now.
    bool Hunting() const;

protected:
    void InitStateMachine() override;

private:
    // The first gatherer of the scene within `radius`; null when none.
    Transform* NearestGatherer(float radius) const;
    // Sends the agent to the next patrol point when it is (nearly) there.
    void Patrol();

    Ref<NavMeshAgent> _agent;
    Ref<CharacterController> _cc;
    int _index = 0;
    double huntStarted_ = 0;
    double nextHunt_ = 0;
    const AIState* hunt_ = nullptr;
    mutable std::vector<Gatherer*> gatherers_;
};

} // namespace vesk
