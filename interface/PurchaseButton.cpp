/*
 * Keeps a button's interactivity in step with the player's money. Price changes and money changes
 * both end in UpdateInteractivity, which compares the two. The database reference is held only
 * while the button is enabled.
 */
#include "interface/PurchaseButton.h"

#include "core/CommonGameplayFacade.h"
#include "interface/NumberText.h"
#include "platform/base/Error.h"
#include "progression/GameProgressionDatabase.h"

namespace vesk {

void PurchaseButton::SetCost(float cost) {
    _cost = cost;
    if (Text* label = priceLabel.Get()) label->text = NumberText::Whole(cost) + "$";
    // A new price must not leave the button clickable for money that no longer covers it.
    if (GameProgressionDatabase* db = db_.Get()) UpdateInteractivity(db->Money.Value());
}

void PurchaseButton::UpdateInteractivity(float money) {
    // With a cost of 50, money of 50 gives true and 49.5 gives false.
    const bool interactive = money >= _cost;
    SetIsInteractive(interactive);
    // Runs on each call, even when SetIsInteractive returns early because the state is the same.
    for (const Ref<Text>& label : otherActivityAssociatedLabels)
        if (Text* t = label.Get()) t->color.a = AlphaFor(interactive);
}

void PurchaseButton::Awake() {
    VeskButton::Awake();
    SetCost(_cost);
}

void PurchaseButton::OnEnable() {
    GameProgressionDatabase* db = CommonGameplayFacade::_db(GetGameObject().GetScene());
    if (!db) throw Error("a PurchaseButton needs the scene's GameProgressionDatabase, and there is none");
    db_ = db;
    moneyListener_ = db->Money.Changed.Subscribe([this](float money) { UpdateInteractivity(money); });
    // Applies the current amount without waiting for the next change.
    UpdateInteractivity(db->Money.Value());
}

void PurchaseButton::OnDisable() {
    // A database destroyed earlier leaves nothing to unsubscribe from.
    if (GameProgressionDatabase* db = db_.Get(); db && moneyListener_) db->Money.Changed.Unsubscribe(moneyListener_);
    db_ = nullptr;
    moneyListener_ = 0;
    VeskButton::OnDisable();
}

} // namespace vesk
