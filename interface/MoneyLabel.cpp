/*
 * Supplies the money value that a label follows and the text it shows.
 */
#include "interface/MoneyLabel.h"

#include "core/CommonGameplayFacade.h"
#include "progression/GameProgressionDatabase.h"

namespace vesk {

TrackableSource<float> MoneyLabel::FindTrackable() {
    GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene());
    if (!db) return {};
    // The database is named as owner, so Money is left alone once the database is destroyed.
    return {&db->Money, Ref<Object>(db)};
}

std::string MoneyLabel::ValueToText(float value) {
    return NumberText::Whole(value) + (_useDollarPostfix ? "$" : "");
}

} // namespace vesk
