#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "ai/AIState.h"

namespace vesk {

class GatherableResource;
class Gatherer;

// The states of a Gatherer; each holds its gatherer, which outlives them (it owns their machine).

/// Picks one of the five nearest nodes with units left, at random; none when there is none.
class SearchForResource final : public AIState {
public:
    explicit SearchForResource(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override { foundNone_ = false; }
    void Tick() override;
    void OnExit() override {}

    /// The last search since entering found no node with units left.
    bool FoundNone() const { return foundNone_; }

private:
    struct Candidate {
        GatherableResource* node;
        float distance;
        int key;
        int order;
    };
    Gatherer& gatherer_;
    std::vector<GatherableResource*> nodes_;
    std::vector<Candidate> candidates_;
    bool foundNone_ = false;
};

/// Walks to the target node, counting the time it stands still (blocked).
class MoveToSelectedResource final : public AIState {
public:
    explicit MoveToSelectedResource(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    /// Seconds of frame time spent without moving since entering.
    float TimeStuck = 0;

private:
    Gatherer& gatherer_;
    glm::vec3 _lastPosition{0.0f};
};

/// Takes units from the target at a steady rate.
class HarvestResource final : public AIState {
public:
    explicit HarvestResource(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

    /// Units taken per second of game time.
    float _resourcesPerSecond = 3.0f;

private:
    Gatherer& gatherer_;
    double _nextTakeResourceTime = 0;
};

/// Walks to the scene's first stockpile.
class ReturnToStockpile final : public AIState {
public:
    explicit ReturnToStockpile(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    Gatherer& gatherer_;
};

/// Hands the load to the stockpile, one unit a frame.
class PlaceResourcesInStockpile final : public AIState {
public:
    explicit PlaceResourcesInStockpile(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

private:
    Gatherer& gatherer_;
};

/// Drops the load and runs away from the detected beast, faster than it walks.
class Flee final : public AIState {
public:
    /// Agent speed while fleeing, units/s.
    static constexpr float FLEE_SPEED = 6.0f;
    /// How far each flight leg runs from the beast, units.
    static constexpr float FLEE_DISTANCE = 5.0f;

    explicit Flee(Gatherer& gatherer) : gatherer_(gatherer) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

private:
    Gatherer& gatherer_;
    float _initialSpeed = 0;
};

} // namespace vesk
