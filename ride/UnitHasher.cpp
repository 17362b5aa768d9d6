/*
 * Rebuilds the list of rivals from a scene-wide search at each lifecycle step, first as raw
 * pointers, then as Refs that later walks can test.
 */
#include "ride/UnitHasher.h"

#include "platform/scene/Scene.h"

namespace vesk {

void UnitHasher::Refresh() {
    scratch_.clear();
    GetGameObject().GetScene().FindObjectsOfType(scratch_);
    found_.clear();
    for (Enemy* enemy : scratch_) found_.emplace_back(enemy);
}

void UnitHasher::Awake() { Refresh(); }

void UnitHasher::OnEnable() {
    GameStateMachineUser::OnEnable();
    Refresh();
}

void UnitHasher::Start() { Refresh(); }

void UnitHasher::Update() { Refresh(); }

} // namespace vesk
