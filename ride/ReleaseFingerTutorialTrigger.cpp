/*
 * Polls the player's x against its own and, once it is passed, switches on the hint's body through
 * the ReleaseFingerTutorialParent it finds. No collider is involved, so height and lane do not
 * matter.
 */
#include "ride/ReleaseFingerTutorialTrigger.h"

#include <cstdio>

#include "core/CommonGameplayFacade.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "ride/Player.h"
#include "ride/ReleaseFingerTutorialParent.h"

namespace vesk {

void ReleaseFingerTutorialTrigger::Update() {
    if (GetGameObject().GetScene().Services().GetTime().FrameCount() % kCheckEveryFrames != 0) return;
    Player* player = CommonGameplayFacade::_player(GetGameObject().GetScene());
    if (!player) {
        // The flag limits this error to one line, while the search for a player goes on at later
        // checks.
        if (!reportedNoPlayer_) Log::Error("ReleaseFingerTutorialTrigger on " + Name() + ": the scene has no Player");
        reportedNoPlayer_ = true;
        return;
    }
    const float playerX = player->GetTransform().Position().x;
    const float triggerX = GetTransform().Position().x;
    if (Log::DebugEnabled()) {
        // The distance to go, for tuning where the hint appears.
        char line[32];
        std::snprintf(line, sizeof line, "%g", playerX - triggerX);
        Log::Debug(line);
    }
    if (playerX > triggerX && Enabled()) Fire();
}

void ReleaseFingerTutorialTrigger::Fire() {
    if (ReleaseFingerTutorialParent* parent = Find<ReleaseFingerTutorialParent>(); parent && parent->body)
        parent->body->SetActive(true);
    else
        Log::Error("ReleaseFingerTutorialTrigger on " + Name() + ": no ReleaseFingerTutorialParent with a body to show");
    // Runs after a failed search too, so a scene without a usable parent logs the error once
    // instead of at every check.
    SetEnabled(false);
    Log::Info("ReleaseFingerTutorialTrigger.OnTriggerEnter");
}

} // namespace vesk
