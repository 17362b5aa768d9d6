/*
 * Measures progress along world x as the share of the start-to-finish distance covered, using the
 * start position stored once at set-up.
 */
#include "ride/PlayerToFinishFillBar.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/Finish.h"
#include "ride/Player.h"

namespace vesk {

void PlayerToFinishFillBar::Start() {
    const Scene& scene = GetGameObject().GetScene();
    _player = scene.FindObjectOfType<Player>();
    _finish = scene.FindObjectOfType<Finish>();
    if (!_player || !_finish) {
        Log::Error("PlayerToFinishFillBar on '" + GetGameObject().Name() + "': no " +
                   (_player ? "Finish" : "Player") + " in the scene; the bar stays empty");
        return;
    }
    startX_ = _player->GetTransform().Position().x;
}

float PlayerToFinishFillBar::Calculate() {
    const Player* player = _player.Get();
    const Finish* finish = _finish.Get();
    if (!player || !finish) return 0.0f;
    // Both distances are signed, so a finish at lower x works too. With start 10, finish 110 and
    // the player at 35, the result is 25 / 100 = 0.25.
    const float travelled = player->GetTransform().Position().x - startX_;
    const float span = finish->GetTransform().Position().x - startX_;
    if (std::abs(span) < kMinSpan) return travelled >= 0.0f ? 1.0f : 0.0f;
    return std::clamp(travelled / span, 0.0f, 1.0f);
}

} // namespace vesk
