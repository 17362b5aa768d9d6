/*
 * Checks the passed-level count at each switch-on; with _value 3, the object stays at 3 and goes
 * at 4.
 */
#include "progression/HideIfPassedLevelsMoreThan.h"

#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"

namespace vesk {

void HideIfPassedLevelsMoreThan::OnEnable() {
    if (GameProgressionDatabase::CurrentPassedLevels(GetGameObject().GetScene()) > _value) Destroy(GetGameObject());
}

} // namespace vesk
