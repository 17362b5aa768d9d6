/*
 * Shows a snapshot of the level's reward: a later change does not reach the label until
 * FindTrackable runs again.
 */
#include "interface/LevelRewardLabel.h"

#include "core/CommonGameplayFacade.h"
#include "progression/Level.h"

namespace vesk {

TrackableSource<float> LevelRewardLabel::FindTrackable() {
    Level* level = CommonGameplayFacade::_level(GetGameObject().GetScene());
    if (!level) return {};
    // Replacing reward_ destroys the previous value, so pointers returned earlier become invalid.
    reward_ = std::make_unique<TrackableValue<float>>(level->Reward());
    return {reward_.get(), Ref<Object>(this)};
}

std::string LevelRewardLabel::ValueToText(float value) { return FloatToText(value); }

std::string LevelRewardLabel::FloatToText(float value) { return _preText + NumberText::Whole(value); }

} // namespace vesk
