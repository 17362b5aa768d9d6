#pragma once

#include <unordered_map>
#include <vector>

#include "cameras/FXRenderTexture.h"
#include "cameras/FXRenderTextureParticle.h"
#include "cameras/FXRenderTextureType.h"
#include "core/SmartScript.h"
#include "platform/routine/Routine.h"

namespace vesk {

/// An effect camera: a camera drawing into a render texture, with the effect objects it films
/// below it. Playing a type switches on the type's interface image and effect object for the
/// type's lifetime; the image shows the camera's texture over the game.
class FXCamera : public SmartScript {
public:
    /// The effect images of the scene that were active at set-up; each shows this camera's texture.
    std::vector<Ref<FXRenderTexture>> _textures;
    /// The effect objects on this object and its descendants, found at set-up.
    std::vector<Ref<FXRenderTextureParticle>> _particles;
    /// Game time (seconds) each type was last played at; empty until the first play.
    std::unordered_map<const FXRenderTextureType*, double> _lastTimeUsages;
    /// The types of `_particles`, in the same order.
    std::vector<Ref<FXRenderTextureType>> _supportedTypes;

    /// Whether an effect object of `type` sits under this camera.
    bool HasType(const FXRenderTextureType* type) const;
    /// Shows `type` for its lifetime, restarting its image and effect object. An unsupported type
    /// or one whose image or effect object is missing is reported in the error log and changes nothing.
    void PlayFX(FXRenderTextureType* type);
    /// PlayFX of a random supported type (none supported: reported).
    void PlayRandom();

    /// Hands the camera's texture to the scene's effect images and switches them and the effect
    /// objects off.
    void Start() override;

private:
    Routine PlayRoutine(Ref<FXRenderTextureType> type, Ref<GameObject> texture, Ref<GameObject> particle);
};

} // namespace vesk
