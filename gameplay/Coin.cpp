#include "gameplay/Coin.h"

#include "core/CommonGameplayFacade.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "progression/GameProgressionDatabase.h"

namespace vesk {

void Coin::OnPick(GameObject& /*owner*/) {
    if (GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene()))
        db->Money.SetValue(db->Money.Value() + static_cast<float>(_cost));
    else
        Log::Error("Coin on '" + Name() + "': no GameProgressionDatabase in the scene; the pick adds no money");
    if (GameObject* effect = _pickEffect.Get()) {
        // An effect inside the coin would go with it at its removal: it outlives the coin at the root.
        for (const Transform* t = effect->GetTransform().Parent(); t; t = t->Parent())
            if (t == &GetTransform()) {
                effect->GetTransform().SetParent(nullptr);
                break;
            }
        effect->SetActive(true);
    }
}

} // namespace vesk
