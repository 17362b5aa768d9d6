/*
 * Works in two stages: Do caches the debris bodies and gives them the object's material, and
 * Destruct later flings that cached list. Destruct does not call Do, so the list must be filled
 * beforehand.
 */
#include "gameplay/Destructable.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "utilities/GameplaySugar.h"
#include "utilities/VeskMath.h"

namespace vesk {

void Destructable::Do() {
    // Clearing comes before the folder check, so without a folder even a list from the scene file
    // ends up empty.
    _debris.clear();
    Transform* folder = _debrisFolder.Get();
    if (!folder) return;
    const MeshRenderer* own = Get<MeshRenderer>();
    // The folder stays switched off until the burst, so inactive pieces count.
    for (Rigidbody* piece : folder->GetGameObject().GetComponentsInChildren<Rigidbody>(true)) {
        _debris.emplace_back(piece);
        if (!own) continue;
        if (MeshRenderer* renderer = piece->GetComponent<MeshRenderer>()) renderer->material = own->material;
    }
}

void Destructable::Destruct() {
    if (!Enabled()) return;
    // The enabled flag doubles as the once-only latch.
    SetEnabled(false);
    // Must precede the switch-off below, which would otherwise take debris under this object with
    // it.
    GameplaySugar::DeattachOn(_debrisFolder.Get());
    const glm::vec3 centre = GetTransform().Position() + _explosiveOffset;
    for (const Ref<Rigidbody>& ref : _debris) {
        Rigidbody* piece = ref.Get();
        if (!piece) continue;
        piece->AddExplosionForce(_explosiveForce, centre, _explosiveForceRadius, _explosiveUpwards);
        if (_torqueAmplitude > 0) piece->AddTorque(VeskMath::RandomPointInsideBox(_torqueAmplitude));
    }
    GetGameObject().SetActive(false);
}

} // namespace vesk
