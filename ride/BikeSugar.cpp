#include "ride/BikeSugar.h"

#include <string>

#include "platform/base/Error.h"
#include "platform/engine/Engine.h"

namespace vesk {

bool BikeSugar::IsTimeCountAppropriate(int frames) {
    if (frames < 1) throw Error("BikeSugar::IsTimeCountAppropriate: frames is " + std::to_string(frames) + "; it must be at least 1");
    return Engine::Get().GetTime().FrameCount() % frames == 0;
}

} // namespace vesk
