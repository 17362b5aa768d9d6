#include "interface/LevelLabel.h"

#include "progression/GameProgressionDatabase.h"

namespace vesk {

std::string LevelLabel::GetText() {
    return std::to_string(GameProgressionDatabase::CurrentPassedLevels(GetGameObject().GetScene()) + 1);
}

} // namespace vesk
