/*
 * Gives a rival one randomly chosen material from the shared gameplay settings, and leaves its
 * paint alone when the main renderer or the list is missing.
 */
#include "ride/RandomEnemyMaterial.h"

#include "core/GameplaySettings.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void RandomEnemyMaterial::Start() {
    MeshRenderer* renderer = _renderer.Get();
    if (!renderer) {
        Log::Error("RandomEnemyMaterial on '" + GetGameObject().Name() + "': missing _renderer; the rival keeps its paint");
        return;
    }
    const std::vector<Material>& materials = GameplaySettings::InstanceOrDefaults(GetGameObject().GetScene()).enemyMaterials;
    if (materials.empty()) {
        Log::Error("RandomEnemyMaterial on '" + GetGameObject().Name() +
                   "': GameplaySettings.enemyMaterials is empty; the rival keeps its paint");
        return;
    }
    // Drawn once and reused for the parts below; a draw per part could give the fairing and the
    // helmet different paints.
    const Material& paint = EnumerableSugar::GetRandomElement(materials);
    renderer->material = paint;
    for (const Ref<MeshRenderer>& part : _alsoPainted)
        if (MeshRenderer* other = part.Get()) other->material = paint;
}

} // namespace vesk
