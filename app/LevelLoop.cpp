#include "app/LevelLoop.h"

#include <cmath>
#include <cstdio>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/LevelsSwitcher.h"
#include "progression/SceneLoader.h"
#include "ride/NitroController.h"
#include "ride/Player.h"
#include "ride/RacePlaceLabel.h"

namespace vesk::app {

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The place the player's own label shows now; 0 without one.
int PlayerPlace(Scene& scene, const Player* player) {
    if (!player) return 0;
    for (RacePlaceLabel* label : scene.FindObjectsOfType<RacePlaceLabel>())
        if (label->_owner.Get() == player) return label->_lastPlace;
    return 0;
}

} // namespace

LevelLoop::LevelLoop(Engine& engine, int levels, float timeLimit) : engine_(engine), levels_(levels), timeLimit_(timeLimit) {}

bool LevelLoop::AnyTimeout() const {
    for (const LevelRecord& r : records_)
        if (r.result == "timeout") return true;
    return false;
}

void LevelLoop::PollInput() {
    Scene& scene = engine_.ActiveScene();
    if (scene.Serial() != sceneSerial_) BeginScene();
    if (ended_ || Done()) return;
    GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine_.ActiveScene());
    if (!machine) return;
    if (!subscribed_) {
        subscribed_ = true;
        // Subscriptions die with the scene's machine; the clock starts exactly at the push.
        machine->On<RunningState>([this] { if (runStart_ < 0) runStart_ = engine_.GetTime().GameTime(); });
        machine->On<WinState>([this] { EndLevel("win"); });
        machine->On<LoseState>([this] { EndLevel("lose"); });
    }
    const double now = engine_.GetTime().GameTime();
    const double since = runStart_ >= 0 ? runStart_ : sceneStart_;
    if (now - since >= timeLimit_) {
        EndLevel("timeout");
        // A stuck level is played again from a fresh scene; nothing was won, so the switcher
        // rebuilds the same template.
        if (SceneLoader* loader = CommonGameplayFacade::_sceneLoader(engine_.ActiveScene()); loader && !reloadAsked_) {
            reloadAsked_ = true;
            loader->ReloadCurrentScene();
        }
    }
}

void LevelLoop::BeginScene() {
    sceneSerial_ = engine_.ActiveScene().Serial();
    // The level that ended in the scene before is reported once the reload shows its money.
    if (reported_ < static_cast<int>(records_.size())) {
        LevelRecord& done = records_[static_cast<size_t>(reported_)];
        done.moneyAfter = StoredMoney();
        ++reported_;
        Log::Info("vesk-ride: " + ProgressLine(done));
    }
    subscribed_ = false;
    ended_ = false;
    reloadAsked_ = false;
    runStart_ = -1.0;
    sceneStart_ = engine_.GetTime().GameTime();
    current_ = LevelRecord{};
    current_.number = GameProgressionDatabase::CurrentLevelNumber(engine_.ActiveScene());
    if (LevelsSwitcher* switcher = engine_.ActiveScene().FindObjectOfType<LevelsSwitcher>()) current_.templateIndex = switcher->BuiltIndex();
}

void LevelLoop::EndLevel(const char* result) {
    if (ended_) return;
    ended_ = true;
    const double now = engine_.GetTime().GameTime();
    current_.result = result;
    current_.seconds = now - (runStart_ >= 0 ? runStart_ : sceneStart_);
    Player* player = CommonGameplayFacade::_player(engine_.ActiveScene());
    current_.place = PlayerPlace(engine_.ActiveScene(), player);
    // Air time still being counted at the finish is paid at the landing, so the figure is read
    // again when the scene is left (SceneUnloading).
    records_.push_back(current_);
}

void LevelLoop::SceneUnloading(Scene&) {
    if (!ended_ || records_.empty() || reported_ >= static_cast<int>(records_.size())) return;
    // The controller may have switched its own object off at the finish: reach it through the player.
    const Player* player = CommonGameplayFacade::_player(engine_.ActiveScene());
    if (const NitroController* nitro = player ? player->_nitroController.Get() : nullptr)
        records_.back().airSecondsPaid = nitro->PaidAirSeconds();
}

long long LevelLoop::StoredMoney() const {
    GameProgressionDatabase* db = CommonGameplayFacade::_db(engine_.ActiveScene());
    return db ? std::llround(db->Money.Value()) : 0;
}

std::string LevelLoop::ProgressLine(const LevelRecord& r) {
    std::string line = "level " + std::to_string(r.number) + " (template " + std::to_string(r.templateIndex) + "): " + r.result;
    if (r.place > 0) line += ", " + RacePlaceLabel::PlaceText(r.place);
    return line + ", " + Fixed(r.seconds, 2) + " s, " + Fixed(r.airSecondsPaid, 2) + " air s paid, money " + std::to_string(r.moneyAfter);
}

std::string LevelLoop::Json(const std::vector<LevelRecord>& records) {
    std::string out = "{\"levels\": [";
    for (size_t i = 0; i < records.size(); ++i) {
        const LevelRecord& r = records[i];
        if (i) out += ", ";
        out += "{\"number\": " + std::to_string(r.number) + ", \"template\": " + std::to_string(r.templateIndex) + ", \"result\": \"" +
               r.result + "\", \"place\": " + std::to_string(r.place) + ", \"seconds\": " + Fixed(r.seconds, 3) +
               ", \"air_seconds_paid\": " + Fixed(r.airSecondsPaid, 3) + ", \"money_after\": " + std::to_string(r.moneyAfter) + "}";
    }
    const long long money = records.empty() ? 0 : records.back().moneyAfter;
    return out + "], \"money\": " + std::to_string(money) + "}";
}

} // namespace vesk::app
