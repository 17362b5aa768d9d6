/*
 * Gives the mask's object a RectTransform on waking, if it lacks one.
 */
#include "platform/ui/RectMask.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vesk {

void RectMask::Awake() { RectTransform::Of(GetGameObject()); }

} // namespace vesk
