/*
 * Enters the gameplay kit's types into the type registry under text names, so that code holding
 * only a name can reach a type and the fields listed for it. Each chain names a type, then its
 * base where one is recorded, then its fields as pairs of a text name and a member pointer. A
 * second registry, MethodRegistry, takes a few methods by name in the same pass. All of it happens
 * in one function that works only on its first call, and the order inside matters to a reader: a
 * base from this kit is entered before the types that name it.
 */
#include "gameplay/GameplayTypes.h"

#include "core/GameStateMachineUser.h"
#include "gameplay/ArraySpawner.h"
#include "gameplay/AxisMover.h"
#include "gameplay/BakeLocalPosition.h"
#include "gameplay/ChildNumericBodyHandler.h"
#include "gameplay/CloneSpawner.h"
#include "gameplay/Coin.h"
#include "gameplay/CollectablesPicker.h"
#include "gameplay/DestroyOnPostgame.h"
#include "gameplay/Destructable.h"
#include "gameplay/DoActionOnKeyDown.h"
#include "gameplay/DoActionOnStart.h"
#include "gameplay/DoActionOnTap.h"
#include "gameplay/DragByMouseOnSurface.h"
#include "gameplay/ExplosionForceApplier.h"
#include "gameplay/FaceToCamera.h"
#include "gameplay/FactorObjectSwitcher.h"
#include "gameplay/FadeoutLifetimer.h"
#include "gameplay/HealthBar.h"
#include "gameplay/InstantCureBonus.h"
#include "gameplay/Lifetimer.h"
#include "gameplay/NumericSiblingActivator.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/OnAfter.h"
#include "gameplay/OnceObjectInteractor.h"
#include "gameplay/OrderSiblingByPositionY.h"
#include "gameplay/Pool.h"
#include "gameplay/PoolHub.h"
#include "gameplay/PoolMember.h"
#include "gameplay/PoolType.h"
#include "gameplay/PrefabSpawner.h"
#include "gameplay/RandomChildrenSwitcher.h"
#include "gameplay/RandomForcesApplier.h"
#include "gameplay/RandomMaterialApplier.h"
#include "gameplay/RandomPositionSwapper.h"
#include "gameplay/RandomRotationApplier.h"
#include "gameplay/RandomScaleApplier.h"
#include "gameplay/RandomSwiftApplier.h"
#include "gameplay/RotationIgnorer.h"
#include "gameplay/Rotator.h"
#include "gameplay/SetNullParentOnStart.h"
#include "gameplay/SpawnTrigger.h"
#include "gameplay/SwitchOff.h"
#include "gameplay/TimeSpawnTrigger.h"
#include "gameplay/TimeSpawner.h"
#include "gameplay/TransformFreezer.h"
#include "gameplay/TransformHook.h"
#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace vesk {

void RegisterGameplayTypes() {
    // The flag lasts as long as the process and is set before the first registration, not after
    // the last. A call that arrives while the work is under way therefore returns at once instead
    // of entering the types twice, and a run cut short by an exception is not repeated by a later
    // call.
    static bool done = false;
    if (done) return;
    done = true;
    // Each gameplay kit component registers here, with its editor-set fields.
    TypeRegistry& r = TypeRegistry::Get();

    // Spawners.
    r.Component<CloneSpawner>("CloneSpawner").Base<SmartScript>();
    // The text name and the member pointer are independent. Renaming the C++ member needs only a
    // new pointer here, while changing the quoted text changes the name the field is known by, so
    // data that uses the old text no longer matches.
    r.Component<PrefabSpawner>("PrefabSpawner").Base<SmartScript>().Field("_prefabs", &PrefabSpawner::_prefabs);
    // Entered ahead of TimeSpawnTrigger, which names it as its base.
    r.Component<SpawnTrigger>("SpawnTrigger").Base<SmartScript>();
    // The base is SpawnTrigger, not SmartScript directly, and only the field this class adds is
    // listed.
    r.Component<TimeSpawnTrigger>("TimeSpawnTrigger")
        .Base<SpawnTrigger>()
        .Field("_delayBetweenSpawns", &TimeSpawnTrigger::_delayBetweenSpawns);
    // Its delay has the same text name as the one in TimeSpawnTrigger, but the two classes share
    // no such member: each entry points to its own.
    r.Component<TimeSpawner>("TimeSpawner")
        .Base<SmartScript>()
        .Field("prefab", &TimeSpawner::prefab)
        .Field("_delayBetweenSpawns", &TimeSpawner::_delayBetweenSpawns);
    // Each enumerator is paired with its text, so one added to the C++ enum has no name in the
    // registry until it gets a pair here.
    r.Enum<AutoCountMode>("AutoCountMode",
                          {{"None", AutoCountMode::None}, {"X", AutoCountMode::X}, {"XZ", AutoCountMode::XZ}});
    r.Component<ArraySpawner>("ArraySpawner")
        .Base<SmartScript>()
        .Field("_count", &ArraySpawner::_count)
        .Field("_step", &ArraySpawner::_step)
        .Field("_prefabs", &ArraySpawner::_prefabs)
        .Field("_shuffle", &ArraySpawner::_shuffle)
        .Field("_rebuildOnStart", &ArraySpawner::_rebuildOnStart)
        .Field("_folder", &ArraySpawner::_folder)
        .Field("_fromMiddle", &ArraySpawner::_fromMiddle)
        .Field("_autoCountMode", &ArraySpawner::_autoCountMode)
        .Field("_showGizmo", &ArraySpawner::_showGizmo)
        .Field("_replayOnRebuild", &ArraySpawner::_replayOnRebuild);

    // One-shot interactors: abstract, so only their base registers, for subclasses to name.
    r.Enum<InteractionType>("InteractionType", {{"Trigger", InteractionType::Trigger},
                                                {"Collision", InteractionType::Collision},
                                                {"Both", InteractionType::Both}});
    // The class has a pure virtual CheckInteraction, so no object of it can be made. Its
    // isObjectInside is not listed because it is run-time state, set by the one reaction. The
    // interactor templates built on it have no entry of their own.
    r.Record<OnceObjectInteractorBase>("OnceObjectInteractorBase").Base<SmartScript>();

    // Actions.
    r.Component<DoActionOnKeyDown>("DoActionOnKeyDown")
        .Base<SmartScript>()
        .Field("keyCode", &DoActionOnKeyDown::keyCode)
        .Field("action", &DoActionOnKeyDown::action);
    r.Component<DoActionOnStart>("DoActionOnStart")
        .Base<SmartScript>()
        .Field("action", &DoActionOnStart::action)
        .Field("delay", &DoActionOnStart::delay);
    r.Component<DoActionOnTap>("DoActionOnTap").Base<SmartScript>().Field("action", &DoActionOnTap::action);
    // Neither field needs a limit: OnAfter switches its target on at once for a frame count of 0
    // or less, and does nothing when the target is missing.
    r.Component<OnAfter>("OnAfter").Base<SmartScript>().Field("_target", &OnAfter::_target).Field("_frames", &OnAfter::_frames);
    // GameStateMachineUser, the base here and of SwitchOff, is not entered by this function, so it
    // has to be in the registry beforehand.
    r.Component<DestroyOnPostgame>("DestroyOnPostgame")
        .Base<GameStateMachineUser>()
        .Field("_delay", &DestroyOnPostgame::_delay);
    // The enum is nested in SwitchOff, and its text name shows that with a dot where C++ has two
    // colons.
    r.Enum<SwitchOff::GameState>("SwitchOff.GameState", {{"Running", SwitchOff::GameState::Running},
                                                         {"Win", SwitchOff::GameState::Win},
                                                         {"Lose", SwitchOff::GameState::Lose},
                                                         {"GameFinish", SwitchOff::GameState::GameFinish}});
    r.Component<SwitchOff>("SwitchOff").Base<GameStateMachineUser>().Field("_on", &SwitchOff::_on);
    r.Component<SetNullParentOnStart>("SetNullParentOnStart").Base<SmartScript>();

    // Health bar and collectables.
    r.Component<HealthBar>("HealthBar")
        .Base<SmartScript>()
        .Field("targetHealth", &HealthBar::targetHealth)
        .Field("gradient", &HealthBar::gradient)
        .Field("fill", &HealthBar::fill);
    // A record like the interactor base above: it exists for Coin and InstantCureBonus to name,
    // and so stands before both.
    r.Record<Collectable>("Collectable")
        .Base<SmartScript>()
        .Field("_lifeTimeAfterPick", &Collectable::_lifeTimeAfterPick);
    r.Component<Coin>("Coin").Base<Collectable>().Field("_cost", &Coin::_cost).Field("_pickEffect", &Coin::_pickEffect);
    r.Component<InstantCureBonus>("InstantCureBonus")
        .Base<Collectable>()
        .Field("_healPoints", &InstantCureBonus::_healPoints);
    r.Component<CollectablesPicker>("CollectablesPicker").Base<SmartScript>();

    // Lifetimes.
    r.Component<Lifetimer>("Lifetimer").Base<SmartScript>().Field("lifetime", &Lifetimer::lifetime);
    // The fade length is not a field, as it follows from the drawn lifetime: with 2 seconds drawn
    // and a start at 0.5 the fade takes 1.5 seconds, and with a start at 3 the difference is
    // raised to 0.
    r.Component<FadeoutLifetimer>("FadeoutLifetimer")
        .Base<Lifetimer>()
        .Field("startFadeoutTime", &FadeoutLifetimer::startFadeoutTime);

    // Destruction.
    r.Component<Destructable>("Destructable")
        .Base<SmartScript>()
        .Field("_debrisFolder", &Destructable::_debrisFolder)
        .Field("_debris", &Destructable::_debris)
        .Field("_explosiveForce", &Destructable::_explosiveForce)
        .Field("_explosiveOffset", &Destructable::_explosiveOffset)
        .Field("_explosiveForceRadius", &Destructable::_explosiveForceRadius)
        .Field("_explosiveUpwards", &Destructable::_explosiveUpwards)
        .Field("_torqueAmplitude", &Destructable::_torqueAmplitude);
    // Methods go to their own registry, with the class as template argument and the text as the
    // name to find them by. Renaming the C++ method leaves that text as it is.
    MethodRegistry::Register<Destructable>("Destruct", &Destructable::Destruct);
    MethodRegistry::Register<Destructable>("Do", &Destructable::Do);
    // The double o in _showGizmoo is part of the registered name and differs from _showGizmo in
    // ArraySpawner, so the spelling can't be changed on one side only.
    r.Component<ExplosionForceApplier>("ExplosionForceApplier")
        .Base<SmartScript>()
        .Field("_force", &ExplosionForceApplier::_force)
        .Field("_radius", &ExplosionForceApplier::_radius)
        .Field("_upwardsModifier", &ExplosionForceApplier::_upwardsModifier)
        .Field("_origin", &ExplosionForceApplier::_origin)
        .Field("_showGizmoo", &ExplosionForceApplier::_showGizmoo);

    // Pools.
    r.Component<PoolMember>("PoolMember").Base<SmartScript>();
    // An asset, not a component: pools refer to it through their _poolType field, so several can
    // share one. The size is limited here to 0 up to kMaxSize, while the lifetime has no limit at
    // this point; Pool::CheckType turns down a value of 0 or below when the pool is used.
    r.Asset<PoolType>("PoolType")
        .Field("poolName", &PoolType::poolName)
        .Field("prefab", &PoolType::prefab)
        .Field("size", &PoolType::size, Within{0, PoolType::kMaxSize})
        .Field("lifetime", &PoolType::lifetime);
    // The queue of idle members is left out, as the pool builds it at run time from the type.
    r.Component<Pool>("Pool").Base<SmartScript>().Field("_poolType", &Pool::_poolType);
    r.Component<PoolHub>("PoolHub").Base<SmartScript>().Field("_manualSetupPools", &PoolHub::_manualSetupPools);
    // The size has the same limits as in PoolType. A size of 0 is accepted and means that Start
    // makes no ring, which leaves that to a call of Init.
    r.Component<ObjectPool>("ObjectPool")
        .Base<SmartScript>()
        .Field("_prefab", &ObjectPool::_prefab)
        .Field("_size", &ObjectPool::_size, Within{0, PoolType::kMaxSize});

    // Transform behaviours.
    r.Component<Rotator>("Rotator")
        .Base<SmartScript>()
        .Field("_speed", &Rotator::_speed)
        .Field("speed", &Rotator::speed)
        .Field("isRandom", &Rotator::isRandom)
        .Field("_randomizeSign", &Rotator::_randomizeSign)
        .Field("_isLocal", &Rotator::_isLocal)
        .Field("_axis", &Rotator::_axis)
        .Field("_updateType", &Rotator::_updateType)
        .Field("_usePhysicsBody", &Rotator::_usePhysicsBody)
        .Field("speedFactor", &Rotator::speedFactor);
    MethodRegistry::Register<Rotator>("RecalculateSpeed", &Rotator::RecalculateSpeed);
    MethodRegistry::Register<Rotator>("SwitchRandomness", &Rotator::SwitchRandomness);
    r.Component<TransformHook>("TransformHook")
        .Base<SmartScript>()
        .Field("target", &TransformHook::target)
        .Field("hookRotation", &TransformHook::hookRotation)
        .Field("deattachParentOnStart", &TransformHook::deattachParentOnStart)
        .Field("useInitialSwift", &TransformHook::useInitialSwift)
        .Field("_offset", &TransformHook::_offset)
        .Field("destroyOnParentNull", &TransformHook::destroyOnParentNull)
        .Field("_followAxes", &TransformHook::_followAxes)
        .Field("followSmoothness", &TransformHook::followSmoothness)
        .Field("_isEditor", &TransformHook::_isEditor)
        .Field("_updateType", &TransformHook::_updateType);
    // No base is recorded for this entry, unlike those above it. FactorObjectSwitcher and
    // NumericSiblingActivator, entered the same way further down, derive straight from Component.
    r.Component<TransformFreezer>("TransformFreezer")
        .Field("freezeX", &TransformFreezer::freezeX)
        .Field("freezeY", &TransformFreezer::freezeY)
        .Field("freezeZ", &TransformFreezer::freezeZ)
        .Field("freezeRotation", &TransformFreezer::freezeRotation);
    r.Component<RandomForcesApplier>("RandomForcesApplier")
        .Field("_forceRange", &RandomForcesApplier::_forceRange)
        .Field("_forceAxes", &RandomForcesApplier::_forceAxes)
        .Field("_torqueRange", &RandomForcesApplier::_torqueRange)
        // A name with a double underscore is reserved in C++, so only the file keeps it.
        .Field("__torqueAxes", &RandomForcesApplier::_torqueAxes);
    r.Component<RandomRotationApplier>("RandomRotationApplier")
        .Field("_amplitude", &RandomRotationApplier::_amplitude)
        .Field("_axes", &RandomRotationApplier::_axes);
    r.Component<RandomScaleApplier>("RandomScaleApplier")
        .Field("_scaleRange", &RandomScaleApplier::_scaleRange)
        .Field("_isRelative", &RandomScaleApplier::_isRelative);
    r.Component<RandomSwiftApplier>("RandomSwiftApplier")
        .Field("_amplitude", &RandomSwiftApplier::_amplitude)
        .Field("_axes", &RandomSwiftApplier::_axes);
    // With no fields to list, the entry only makes the type known by its name.
    r.Component<RandomChildrenSwitcher>("RandomChildrenSwitcher");
    r.Component<RandomMaterialApplier>("RandomMaterialApplier").Field("_materials", &RandomMaterialApplier::_materials);
    r.Component<RandomPositionSwapper>("RandomPositionSwapper").Field("_other", &RandomPositionSwapper::_other);
    r.Component<AxisMover>("AxisMover")
        .Field("_speed", &AxisMover::_speed)
        .Field("_axis", &AxisMover::_axis)
        .Field("canMove", &AxisMover::canMove);
    r.Component<FaceToCamera>("FaceToCamera");
    r.Component<DragByMouseOnSurface>("DragByMouseOnSurface")
        .Base<SmartScript>()
        .Field("_surface", &DragByMouseOnSurface::_surface)
        .Field("_offset", &DragByMouseOnSurface::_offset)
        .Field("_originalRotation", &DragByMouseOnSurface::_originalRotation)
        .Field("canDrag", &DragByMouseOnSurface::canDrag);
    // Press and release are entered as a pair, so both ends of a drag can be reached by name.
    MethodRegistry::Register<DragByMouseOnSurface>("OnClickDown", &DragByMouseOnSurface::OnClickDown);
    MethodRegistry::Register<DragByMouseOnSurface>("OnClickUp", &DragByMouseOnSurface::OnClickUp);
    r.Component<NumericSiblingActivator>("NumericSiblingActivator")
        .Field("_isFromTopToBottom", &NumericSiblingActivator::_isFromTopToBottom);
    // This method takes a number, and a caller may pass any int because the method clamps it: with
    // 5 children, 7 shows all 5 and -1 shows none.
    MethodRegistry::Register<NumericSiblingActivator>("SetActiveChildrenCount",
                                                      &NumericSiblingActivator::SetActiveChildrenCount);
    r.Component<ChildNumericBodyHandler>("ChildNumericBodyHandler")
        .Field("_isFromTop", &ChildNumericBodyHandler::_isFromTop);
    // No limit is set on the factor because Update copes with any value. With 4 children, 0.6
    // gives floor(2.4), the child at index 2, while 1.0 gives 4, which is clamped to index 3.
    r.Component<FactorObjectSwitcher>("FactorObjectSwitcher").Field("factor", &FactorObjectSwitcher::factor);
    r.Component<RotationIgnorer>("RotationIgnorer");
    r.Component<BakeLocalPosition>("BakeLocalPosition");
    // The class is empty, so its name is all there is to enter.
    r.Component<OrderSiblingByPositionY>("OrderSiblingByPositionY");
}

} // namespace vesk
