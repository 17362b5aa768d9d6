/*
 * Polls the P key on each update and plays the feedback player on its object; without input or
 * player, nothing happens.
 */
#include "cameras/PlayFeedbackOnKey.h"

#include "platform/events/FeedbackPlayer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace vesk {

void PlayFeedbackOnKey::Update() {
    const Input* input = GetGameObject().GetScene().Services().input;
    if (!input || !input->GetKeyDown("p")) return;
    if (FeedbackPlayer* player = Get<FeedbackPlayer>()) player->Play();
}

} // namespace vesk
