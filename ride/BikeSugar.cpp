/*
 * Paces repeated work by the frame counter: with frames at 3, counts 3, 6 and 9 pass.
 */
#include "ride/BikeSugar.h"

#include <string>

#include "platform/base/Error.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace vesk {

bool BikeSugar::IsTimeCountAppropriate(const Scene& scene, int frames) {
    // Rejecting zero here also keeps the remainder below defined.
    if (frames < 1) throw Error("BikeSugar::IsTimeCountAppropriate: frames is " + std::to_string(frames) + "; it must be at least 1");
    return scene.Services().GetTime().FrameCount() % frames == 0;
}

} // namespace vesk
