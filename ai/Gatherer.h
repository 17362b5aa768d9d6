#pragma once

#include <vector>

#include "ai/AIBase.h"
#include "core/Event.h"

namespace vesk {

class Animator;
class EnemyDetector;
class GatherableResource;
class NavMeshAgent;
class ParticleSystem;
class StockPile;

/// A worker of the gatherer sample: walks to a nearby resource node, harvests it, carries the
/// load to the stockpile and comes back; it flees from a beast that comes close, dropping what
/// it carries as a new node. It walks on the navigation mesh.
class Gatherer : public AIBase {
public:
    /// Units carried before it goes back to the stockpile, 1..100000.
    int _maxCarried = 20;
    /// Raised with the new carried count whenever it changes.
    Event<int> OnGatheredChanged;

    /// The node it works on; may be missing.
    GatherableResource* Target() const;
    void SetTarget(GatherableResource* target);
    /// The stockpile it delivers to; may be missing.
    StockPile* Stockpile() const;
    void SetStockpile(StockPile* stockPile);
    /// Units carried.
    int Gathered() const { return _gathered; }

    /// Takes one unit from the target into the load (when it has any left).
    void TakeFromTarget();
    /// Removes one unit from the load: false when it carries nothing.
    bool Take();
    /// Leaves the whole load as a new node where it stands (through the scene's first WoodDropper).
    void DropAllResources();

    /// Its walking agent, animator, beast detector and first particle system; any may be missing
    /// except the agent, which the states need (a missing one is logged and the gatherer idles).
    NavMeshAgent* Agent() const;
    Animator* GetAnimator() const;
    EnemyDetector* Detector() const;
    ParticleSystem* Particles() const;

protected:
    void InitStateMachine() override;
    std::string GetAdditionalFsmDebugInfo() const override;

private:
    // Straight-line distance from the gatherer to a point, units.
    float DistanceTo(const glm::vec3& point) const;

    int _gathered = 0;
    Ref<GatherableResource> target_;
    Ref<StockPile> stockPile_;
    Ref<NavMeshAgent> agent_;
    Ref<Animator> animator_;
    Ref<EnemyDetector> detector_;
    Ref<ParticleSystem> particles_;
};

} // namespace vesk
