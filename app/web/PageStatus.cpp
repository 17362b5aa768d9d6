#include "app/web/PageStatus.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include <emscripten.h>

#include "app/AutoplayBot.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "progression/GameProgressionDatabase.h"
#include "ride/NitroController.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"

namespace vesk::app {

namespace {

// The page calls in through a C function, which can carry no context of its own.
Engine* g_pageEngine = nullptr;

nlohmann::json Status(Engine& engine) {
    Scene& scene = engine.ActiveScene();
    const ScreenSize screen = engine.Screen();
    nlohmann::json out = {{"frame", engine.GetTime().FrameCount()},
                          {"gameTime", engine.GetTime().GameTime()},
                          {"screen", {screen.width, screen.height}},
                          {"scene", engine.Scenes().ActiveSceneName()}};
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
    out["state"] = machine && machine->Last() ? machine->Last()->ToString() : "";
    out["level"] = GameProgressionDatabase::CurrentLevelNumber(scene);
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) out["money"] = std::llround(db->Money.Value());
    const Player* player = CommonGameplayFacade::_player(scene);
    const ProceduralTrack* track = scene.FindObjectOfType<ProceduralTrack>();
    if (player && player->unitBody()) {
        out["x"] = player->unitBody()->GetTransform().Position().x;
        out["speed"] = player->unitBody()->Velocity().x;
        out["lane"] = player->_targetPosZ;
        out["inAir"] = !player->isGrounded();
        if (track) out["botWouldPress"] = AutoplayBot::WantsPress(*player, *track, machine && machine->WasWin());
        if (const NitroController* nitro = player->_nitroController.Get(); nitro && nitro->_labelObject) {
            out["airLabel"] = nitro->_labelObject->IsActiveAndEnabled();
            out["airText"] = nitro->_labelObject->text;
        }
    }
    if (machine && machine->IsGameFinished()) {
        // Canvas pixels from the top left, as the page's events measure them.
        if (const auto button = AutoplayBot::FinishButtonAt(scene, *machine))
            out["finishButton"] = {button->x, static_cast<float>(screen.height - 1) - button->y};
    }
    return out;
}

} // namespace

void ShowStatusToPage(Engine& engine) { g_pageEngine = &engine; }

} // namespace vesk::app

extern "C" EMSCRIPTEN_KEEPALIVE const char* vesk_page_status() {
    // Kept until the next call, when the page has copied it out.
    static std::string status;
    // Text the game did not write (a scene's labels) may not be valid UTF-8: replaced, not thrown.
    status = vesk::app::g_pageEngine ? vesk::app::Status(*vesk::app::g_pageEngine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}";
    return status.c_str();
}
