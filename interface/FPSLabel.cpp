#include "interface/FPSLabel.h"

#include "interface/NumberText.h"
#include "platform/engine/Engine.h"

namespace vesk {

std::string FPSLabel::GetText() {
    const float frame = Engine::Get().GetTime().UnscaledDeltaTime();
    // A zero step (the very first frame) has no rate; showing "inf" would be noise.
    return NumberText::Whole(frame > 0 ? 1.0f / frame : 0.0f);
}

} // namespace vesk
