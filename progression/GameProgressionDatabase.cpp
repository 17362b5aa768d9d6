#include "progression/GameProgressionDatabase.h"

#include "core/CommonGameplayFacade.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/Level.h"
#include "utilities/VeskHaptic.h"
#include "utilities/VeskMath.h"

namespace vesk {

namespace {

// A stored counter read without a database component (a scene that has none and may not create one).
int StoredInt(const Scene& scene, const char* key, int fallback) {
    return DataContainer<int>(scene.Services(), key, fallback).Value();
}

} // namespace

float GameProgressionDatabase::LoadMoney() const {
    return static_cast<float>(GetGameObject().GetScene().Services().GetStore().GetInt(kPrefsStore, kMoneyKey, 0));
}

float GameProgressionDatabase::TimeSinceSceneLoad() const {
    return static_cast<float>(GetGameObject().GetScene().Services().GetTime().GameTime() - timeOfSceneLoad_);
}

void GameProgressionDatabase::OnEnable() {
    GameStateMachineUser::OnEnable();
    moneyListener_ = Money.Changed.Subscribe([this](float val) { SaveMoney(val); });
    timeOfSceneLoad_ = static_cast<float>(GetGameObject().GetScene().Services().GetTime().GameTime());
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
    // A stored count at the end of the int range stays there rather than wrapping to negative.
    CompletedLevelsPerSession.SetValue(VeskMath::AddSaturated(CompletedLevelsPerSession.Value(), 1));
    PassedLevels.SetValue(VeskMath::AddSaturated(PassedLevels.Value(), 1));
}

void GameProgressionDatabase::OnApplicationQuit() { SaveMoney(Money.Value()); }

void GameProgressionDatabase::SaveMoney(float /*val*/) {
    // TruncateToInt saturates, so a NaN or out-of-range balance stores a defined integer.
    const int rounded = VeskMath::TruncateToInt(VeskMath::Round(Money.Value()));
    GetGameObject().GetScene().Services().GetStore().SetInt(kPrefsStore, kMoneyKey, rounded);
}

void GameProgressionDatabase::ResetLevelsPerSession(Scene& scene) {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) db->CompletedLevelsPerSession.SetValue(0);
    else DataContainer<int>(scene.Services(), kCompletedLevelsPerSessionKey, 0).SetValue(0);
}

void GameProgressionDatabase::Clear(const Scene& scene) {
    KeyValueStore& store = scene.Services().GetStore();
    store.SetInt(kSaveStore, kReloadsKey, 0);
    store.SetInt(kSaveStore, kCompletedLevelsPerSessionKey, 0);
    store.SetInt(kSaveStore, kPassedLevelsKey, 0);
    store.SetInt(kSaveStore, kLastSceneNumberKey, 1);
    store.SetInt(kPrefsStore, kMoneyKey, 0);
}

int GameProgressionDatabase::CurrentPassedLevels(Scene& scene) {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) return db->PassedLevels.Value();
    return StoredInt(scene, kPassedLevelsKey, 0);
}

int GameProgressionDatabase::CurrentLevelNumber(Scene& scene) { return VeskMath::AddSaturated(CurrentPassedLevels(scene), 1); }

int GameProgressionDatabase::CurrentLastSceneNumber(Scene& scene) {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(scene)) return db->LastSceneNumber.Value();
    return StoredInt(scene, kLastSceneNumberKey, 1);
}

} // namespace vesk
