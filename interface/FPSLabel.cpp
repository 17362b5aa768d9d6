#include "interface/FPSLabel.h"

#include "interface/NumberText.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

std::string FPSLabel::GetText() {
    const float frame = GetGameObject().GetScene().Services().GetTime().UnscaledDeltaTime();
    // A zero step (the very first frame) has no rate; showing "inf" would be noise.
    return NumberText::Whole(frame > 0 ? 1.0f / frame : 0.0f);
}

} // namespace vesk
