#include "progression/GameProgressionDatabase.h"

#include "core/CommonGameplayFacade.h"
#include "platform/engine/Engine.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/Level.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

// A stored counter read without a database component (a scene that has none and may not create one).
int StoredInt(const char* key, int fallback) { return DataContainer<int>(key, fallback).Value(); }

} // namespace

float GameProgressionDatabase::LoadMoney() {
    return static_cast<float>(Engine::Get().Store().GetInt(kPrefsStore, kMoneyKey, 0));
}

float GameProgressionDatabase::TimeSinceSceneLoad() const {
    return static_cast<float>(Engine::Get().GetTime().GameTime() - timeOfSceneLoad_);
}

void GameProgressionDatabase::OnEnable() {
    GameStateMachineUser::OnEnable();
    moneyListener_ = Money.Changed.Subscribe([this](float val) { SaveMoney(val); });
    timeOfSceneLoad_ = static_cast<float>(Engine::Get().GetTime().GameTime());
    VeskHaptic::ResetLastTime();
    // Loading the balance now, before anyone can write it, keeps a write made before the first
    // read from being replaced by the stored balance at that read.
    Money.Value();
}

void GameProgressionDatabase::OnDisable() {
    GameStateMachineUser::OnDisable();
    if (moneyListener_ != 0) Money.Changed.Unsubscribe(moneyListener_);
    moneyListener_ = 0;
}

void GameProgressionDatabase::Start() {
    if (Level* level = Find<Level>()) LastSceneNumber.SetValue(level->SceneNumber());
}

void GameProgressionDatabase::OnGameWin() {
    CompletedLevelsPerSession.SetValue(CompletedLevelsPerSession.Value() + 1);
    PassedLevels.SetValue(PassedLevels.Value() + 1);
}

void GameProgressionDatabase::OnApplicationQuit() { SaveMoney(Money.Value()); }

void GameProgressionDatabase::SaveMoney(float /*val*/) {
    // TruncateToInt saturates, so a NaN or out-of-range balance stores a defined integer.
    const int rounded = VeskMath::TruncateToInt(VeskMath::Round(Money.Value()));
    Engine::Get().Store().SetInt(kPrefsStore, kMoneyKey, rounded);
}

void GameProgressionDatabase::ResetLevelsPerSession() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) db->CompletedLevelsPerSession.SetValue(0);
    else DataContainer<int>(kCompletedLevelsPerSessionKey, 0).SetValue(0);
}

void GameProgressionDatabase::Clear() {
    KeyValueStore& store = Engine::Get().Store();
    store.SetInt(kSaveStore, kReloadsKey, 0);
    store.SetInt(kSaveStore, kCompletedLevelsPerSessionKey, 0);
    store.SetInt(kSaveStore, kPassedLevelsKey, 0);
    store.SetInt(kSaveStore, kLastSceneNumberKey, 1);
    store.SetInt(kPrefsStore, kMoneyKey, 0);
}

int GameProgressionDatabase::CurrentPassedLevels() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) return db->PassedLevels.Value();
    return StoredInt(kPassedLevelsKey, 0);
}

int GameProgressionDatabase::CurrentLastSceneNumber() {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db()) return db->LastSceneNumber.Value();
    return StoredInt(kLastSceneNumberKey, 1);
}

} // namespace vesk
