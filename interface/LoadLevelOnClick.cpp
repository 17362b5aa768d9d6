/*
 * Sends a level number, either fixed on the button or read from stored progress, to the scene's
 * loader through one shared helper.
 */
#include "interface/LoadLevelOnClick.h"

#include "core/LazySugar.h"
#include "platform/log/Log.h"
#include "progression/GameProgressionDatabase.h"
#include "progression/SceneLoader.h"

namespace vesk {

namespace {

// The button serves to find the scene and to identify itself in the error. Without a loader the
// click only logs; the number is passed on unchecked, as the loader handles its range.
void OpenLevel(int number, const VeskButtonListener& button) {
    SceneLoader* loader = LazySugar::FindLazy<SceneLoader>(button.GetGameObject().GetScene());
    if (!loader) {
        Log::Error(button.TypeLabel() + " on \"" + button.Name() + "\": the scene has no SceneLoader; nothing is loaded");
        return;
    }
    loader->LoadLevel(number);
}

} // namespace

void LoadLevelOnClick::OnClick() { OpenLevel(levelNumber, *this); }

void GoRecentLevelOnClick::OnClick() {
    GameProgressionDatabase* db = LazySugar::FindLazy<GameProgressionDatabase>(GetGameObject().GetScene());
    // Without a database the stored number is still readable.
    OpenLevel(db ? db->LastSceneNumber.Value() : GameProgressionDatabase::CurrentLastSceneNumber(GetGameObject().GetScene()),
              *this);
}

} // namespace vesk
