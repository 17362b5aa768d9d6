/*
 * Describes the rig types to the shared type registry, giving each type a text name and binding
 * string keys to its members, or to its values for an enum. Everything happens in one function,
 * which does nothing once Animator is known. Enums and records are entered ahead of the components
 * whose fields use them, and AnimationClip ahead of ClipPlayer.
 */
#include "platform/animator/RigTypes.h"

#include "platform/animator/AnimationClip.h"
#include "platform/animator/Animator.h"
#include "platform/animator/ClipPlayer.h"
#include "platform/animator/WheelSpinner.h"
#include "platform/data/FieldTraits.h"
#include "platform/ragdoll/RagdollController.h"
#include "platform/spline/SplinePath.h"

namespace vesk {

void RegisterRigTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Animator stands for the whole set, so registering it elsewhere beforehand would make this
    // call skip all the other types.
    if (r.Find<Animator>()) return;
    r.Component<SplinePath>("SplinePath").Field("points", &SplinePath::points);

    r.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                            {"Bool", AnimatorParameterType::Bool},
                                                            {"Trigger", AnimatorParameterType::Trigger}});
    r.Record<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    r.Component<Animator>("Animator").Field("parameters", &Animator::parameters);
    r.Asset<AnimationClip>("AnimationClip")
        .Field("loop", &AnimationClip::loop)
        .Field("position", &AnimationClip::position)
        .Field("rotation", &AnimationClip::rotation)
        .Field("scale", &AnimationClip::scale);
    // Layers, fade rate and rest pose are left out because they are runtime state, which Awake and
    // CrossFade build up.
    r.Component<ClipPlayer>("ClipPlayer").Field("clip", &ClipPlayer::clip);
    // The cached hash and the name it came from are not registered; WheelSpinner works them out
    // again from `parameter`.
    r.Component<WheelSpinner>("WheelSpinner")
        .Field("animator", &WheelSpinner::animator)
        .Field("wheel", &WheelSpinner::wheel)
        .Field("axis", &WheelSpinner::axis)
        .Field("degreesPerSecond", &WheelSpinner::degreesPerSecond)
        .Field("parameter", &WheelSpinner::parameter);

    r.Enum<RagdollMode>("RagdollMode", {{"Disabled", RagdollMode::Disabled}, {"Active", RagdollMode::Active}});
    r.Enum<RagdollState>("RagdollState", {{"Alive", RagdollState::Alive}, {"Dead", RagdollState::Dead}});
    r.Record<RagdollMuscle>("RagdollMuscle")
        .Field("target", &RagdollMuscle::target)
        .Field("body", &RagdollMuscle::body)
        .Field("muscleWeight", &RagdollMuscle::muscleWeight)
        .Field("mappingWeight", &RagdollMuscle::mappingWeight);
    // The keys `mode` and `state` drop the trailing underscore of their members. `mappingWeight`
    // and `muscleWeight` exist here and on each muscle as separate fields.
    r.Component<RagdollController>("RagdollController")
        .Field("mappingWeight", &RagdollController::mappingWeight)
        .Field("blendTime", &RagdollController::blendTime)
        .Field("mode", &RagdollController::mode_)
        .Field("state", &RagdollController::state_)
        .Field("muscleWeight", &RagdollController::muscleWeight)
        .Field("muscles", &RagdollController::muscles);
}

} // namespace vesk
