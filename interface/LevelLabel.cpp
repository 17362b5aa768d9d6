/*
 * Turns the current level number into text whenever the base label redraws.
 */
#include "interface/LevelLabel.h"

#include "progression/GameProgressionDatabase.h"

namespace vesk {

std::string LevelLabel::GetText() {
    return std::to_string(GameProgressionDatabase::CurrentLevelNumber(GetGameObject().GetScene()));
}

} // namespace vesk
