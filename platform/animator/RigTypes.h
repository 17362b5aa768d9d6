#pragma once

namespace vesk {

/// Registers the rig components and records (SplinePath, Animator and its parameters, clips and
/// ClipPlayer, WheelSpinner, RagdollController and its muscles); safe to repeat.
void RegisterRigTypes();

} // namespace vesk
