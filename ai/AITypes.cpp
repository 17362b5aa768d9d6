/*
 * Makes the agents and the components of the gatherer sample known to the type registry, pairing
 * field names with members and giving number ranges where they apply. The settings asset is
 * registered first through its own function, which has its own guard against repeats. A field that
 * is not listed here is not registered, so a new one needs a line in its component's chain.
 */
#include "ai/AITypes.h"

#include "ai/AIBase.h"
#include "ai/Beast.h"
#include "ai/EnemyDetector.h"
#include "ai/GatherableResource.h"
#include "ai/GatheredText.h"
#include "ai/GathererPose.h"
#include "ai/Gatherer.h"
#include "ai/SampleAI.h"
#include "ai/StockPile.h"
#include "ai/WoodDropper.h"
#include "platform/animator/AnimationClip.h"
#include "platform/data/FieldTraits.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace vesk {

void RegisterAITypes() {
    // The flag is set before the work starts and is kept for the life of the program, so later
    // calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::Get();

    RegisterAISettingsTypes();

    // Agents: AIBase is abstract, so each agent lists the base's field itself.
    constexpr Within kTickDelay{-1.0f, 3600.0f};
    // The range starts at -1 because a negative delay has a meaning of its own: AIBase::Update
    // then calls Tick every frame.
    r.Component<SampleAI>("SampleAI").Base<GameStateMachineUser>().Field("_tickDelay", &SampleAI::_tickDelay, kTickDelay);

    // The gatherer sample.
    r.Component<Gatherer>("Gatherer")
        .Base<GameStateMachineUser>()
        .Field("_tickDelay", &Gatherer::_tickDelay, kTickDelay)
        .Field("_maxCarried", &Gatherer::_maxCarried, Within{1, 100000});
    r.Component<Beast>("Beast")
        .Base<GameStateMachineUser>()
        .Field("_tickDelay", &Beast::_tickDelay, kTickDelay)
        .Field("_destinations", &Beast::_destinations)
        .Field("_huntRadius", &Beast::_huntRadius, Within{0.0f, 1000.0f})
        .Field("_huntSpeedRange", &Beast::_huntSpeedRange, Within{0.0f, 1000.0f})
        .Field("_huntDuration", &Beast::_huntDuration, Within{0.0f, 3600.0f})
        .Field("_restDuration", &Beast::_restDuration, Within{0.0f, 3600.0f})
        .Field("_catchDistance", &Beast::_catchDistance, Within{0.0f, 100.0f});
    // The minimum of 1 matters to GatherableResource::Resize, which divides the units left by this
    // total.
    r.Component<GatherableResource>("GatherableResource")
        .Base<SmartScript>()
        .Field("_totalAvailable", &GatherableResource::_totalAvailable, Within{1, 100000});
    r.Component<StockPile>("StockPile")
        .Base<SmartScript>()
        .Field("_stockpileText", &StockPile::_stockpileText)
        .Field("_maxHeld", &StockPile::_maxHeld, Within{1, 1000000});
    r.Component<WoodDropper>("WoodDropper").Base<SmartScript>().Field("_prefab", &WoodDropper::_prefab);
    // No fields here: the forget delay is a constant, and the detected beast is set only by
    // trigger events.
    r.Component<EnemyDetector>("EnemyDetector").Base<SmartScript>();
    r.Component<GatheredText>("GatheredText").Base<SmartScript>();
    r.Component<GathererPose>("GathererPose")
        .Base<SmartScript>()
        .Field("_walk", &GathererPose::_walk)
        .Field("_run", &GathererPose::_run)
        .Field("_chop", &GathererPose::_chop)
        .Field("_fade", &GathererPose::_fade, Within{0.0f, 10.0f});
}

} // namespace vesk
