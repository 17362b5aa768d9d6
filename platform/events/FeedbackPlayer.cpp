/*
 * Starts a vibration if the scene has haptics and the length is above zero, then invokes onPlay
 * regardless.
 */
#include "platform/events/FeedbackPlayer.h"

#include "platform/haptics/Haptics.h"
#include "platform/scene/Scene.h"

namespace vesk {

void FeedbackPlayer::Play() {
    if (Haptics* haptics = GetGameObject().GetScene().Services().haptics; haptics && vibrationMs > 0) haptics->Vibrate(vibrationMs, amplitude);
    onPlay.Invoke();
}

} // namespace vesk
