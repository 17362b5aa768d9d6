/*
 * Ties the label to the level's live RewardMultiplier and formats each value.
 */
#include "interface/LevelMultiplierLabel.h"

#include "core/CommonGameplayFacade.h"
#include "progression/Level.h"

namespace vesk {

TrackableSource<float> LevelMultiplierLabel::FindTrackable() {
    Level* level = CommonGameplayFacade::_level(GetGameObject().GetScene());
    if (!level) return {};
    // The pointer leads into the level, so a Ref to the level goes with it.
    return {&level->RewardMultiplier, Ref<Object>(level)};
}

std::string LevelMultiplierLabel::ValueToText(float value) {
    std::string text = "x";
    text += NumberText::General(value);
    return text;
}

} // namespace vesk
