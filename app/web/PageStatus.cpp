#include "app/web/PageStatus.h"

#include <cmath>
#include <cstdio>
#include <string>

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

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
    return text;
}

std::string Status(Engine& engine) {
    Scene& scene = engine.ActiveScene();
    const ScreenSize screen = engine.Screen();
    std::string out = "{\"frame\": " + std::to_string(engine.GetTime().FrameCount()) + ", \"gameTime\": " +
                      Number(engine.GetTime().GameTime()) + ", \"screen\": [" + std::to_string(screen.width) + ", " +
                      std::to_string(screen.height) + "], \"scene\": " + Quoted(engine.Scenes().ActiveSceneName());
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(scene);
    const std::string state = machine && machine->Last() ? machine->Last()->ToString() : "";
    out += ", \"state\": " + Quoted(state) + ", \"level\": " + std::to_string(GameProgressionDatabase::CurrentLevelNumber(scene));
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) out += ", \"money\": " + std::to_string(std::llround(db->Money.Value()));
    const Player* player = CommonGameplayFacade::_player(scene);
    const ProceduralTrack* track = scene.FindObjectOfType<ProceduralTrack>();
    if (player && player->unitBody()) {
        const glm::vec3 at = player->unitBody()->GetTransform().Position();
        out += ", \"x\": " + Number(at.x) + ", \"speed\": " + Number(player->unitBody()->Velocity().x) + ", \"lane\": " +
               Number(player->_targetPosZ) + ", \"inAir\": " + (player->isGrounded() ? "false" : "true");
        if (track) out += std::string(", \"botWouldPress\": ") + (AutoplayBot::WantsPress(*player, *track, machine && machine->WasWin()) ? "true" : "false");
        if (const NitroController* nitro = player->_nitroController.Get(); nitro && nitro->_labelObject) {
            const Text& label = *nitro->_labelObject;
            out += std::string(", \"airLabel\": ") + (label.IsActiveAndEnabled() ? "true" : "false") + ", \"airText\": " + Quoted(label.text);
        }
    }
    if (machine && machine->IsGameFinished()) {
        // Canvas pixels from the top left, as the page's events measure them.
        if (const auto button = AutoplayBot::FinishButtonAt(scene, *machine))
            out += ", \"finishButton\": [" + Number(button->x) + ", " + Number(static_cast<float>(screen.height - 1) - button->y) + "]";
    }
    return out + "}";
}

} // namespace

void ShowStatusToPage(Engine& engine) { g_pageEngine = &engine; }

} // namespace vesk::app

extern "C" EMSCRIPTEN_KEEPALIVE const char* vesk_page_status() {
    // Kept until the next call, when the page has copied it out.
    static std::string status;
    status = vesk::app::g_pageEngine ? vesk::app::Status(*vesk::app::g_pageEngine) : "{}";
    return status.c_str();
}
