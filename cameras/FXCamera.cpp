/*
 * Pairs an effect type with an image found in the scene and an effect object found under this
 * camera, and shows both for the type's lifetime. Start builds the lists that HasType, PlayFX and
 * PlayRandom search, so a play before Start finds no type. PlayFX records the time of the play and
 * starts a PlayRoutine, which checks that record after its wait to decide whether it may hide the
 * pair.
 */
#include "cameras/FXCamera.h"

#include <algorithm>
#include <string>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "utilities/EnumerableSugar.h"
#include "utilities/GameplaySugar.h"

namespace vesk {
namespace {

std::string NameOf(const FXRenderTextureType* type) { return type ? type->Name() : std::string("(none)"); }

} // namespace

void FXCamera::Start() {
    const Camera* camera = Get<Camera>();
    RenderTexture* target = camera ? camera->targetTexture.Get() : nullptr;
    if (!target) Log::Error("FXCamera on '" + Name() + "' has no camera drawing into a render texture; its effects show nothing");
    _textures.clear();
    for (FXRenderTexture* texture : Finds<FXRenderTexture>()) {
        texture->SetRenderTexture(target);
        texture->GetGameObject().SetActive(false);
        _textures.emplace_back(texture);
    }
    _particles.clear();
    _supportedTypes.clear();
    for (FXRenderTextureParticle* particle : ChildrenGets<FXRenderTextureParticle>()) {
        particle->GetGameObject().SetActive(false);
        _particles.emplace_back(particle);
        // Two effect objects sharing a type add it twice; PlayFX still uses only the first of
        // them.
        _supportedTypes.push_back(particle->type);
    }
    Log::Info("FXCamera on '" + Name() + "' supports " + std::to_string(_supportedTypes.size()) + " types");
}

bool FXCamera::HasType(const FXRenderTextureType* type) const {
    // The null test matters: an effect object without a type leaves an empty entry here, which a
    // null type would otherwise match.
    return type && std::any_of(_supportedTypes.begin(), _supportedTypes.end(), [type](const auto& t) { return t.Get() == type; });
}

void FXCamera::PlayFX(FXRenderTextureType* type) {
    Log::Info("Start");
    if (!HasType(type)) {
        Log::Error("FXCamera does not contain type: " + NameOf(type));
        return;
    }
    GameObject* texture = nullptr;
    for (const Ref<FXRenderTexture>& t : _textures)
        if (t && t->type.Get() == type) {
            texture = &t->GetGameObject();
            break;
        }
    GameObject* particle = nullptr;
    for (const Ref<FXRenderTextureParticle>& p : _particles)
        if (p && p->type.Get() == type) {
            particle = &p->GetGameObject();
            break;
        }
    // Reached when the type has an effect object but no image, or when either was destroyed after
    // Start.
    if (!texture || !particle) {
        Log::Error("Some objects of this fx type was not prepared!");
        return;
    }
    GameplaySugar::Reactivate(texture);
    GameplaySugar::Reactivate(particle);
    _lastTimeUsages[type] = GetGameObject().GetScene().Services().GetTime().GameTime();
    StartCoroutine(PlayRoutine(Ref<FXRenderTextureType>(type), Ref<GameObject>(texture), Ref<GameObject>(particle)));
}

Routine FXCamera::PlayRoutine(Ref<FXRenderTextureType> type, Ref<GameObject> texture, Ref<GameObject> particle) {
    // Copied before the wait, so the check below uses the same lifetime as the wait, even if the
    // asset changes meanwhile.
    const float lifetime = type->lifetime;
    co_await WaitSeconds{lifetime};
    if (!type) co_return;
    // A later play of the type is still showing it; that play switches it off.
    const double now = GetGameObject().GetScene().Services().GetTime().GameTime();
    // With a lifetime of 2, plays at 10 and 11 leave 11 recorded: the first routine wakes at 12,
    // sees 12 < 13 and leaves the pair on; the second, waking at 13, hides it.
    if (now < _lastTimeUsages[type.Get()] + lifetime) co_return;
    if (texture) texture->SetActive(false);
    if (particle) particle->SetActive(false);
}

void FXCamera::PlayRandom() {
    if (_supportedTypes.empty()) {
        Log::Error("FXCamera on '" + Name() + "' supports no type to play");
        return;
    }
    PlayFX(EnumerableSugar::GetRandomElement(_supportedTypes).Get());
}

} // namespace vesk
