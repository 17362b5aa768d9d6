#pragma once

#include <vector>

#include "interface/VeskButton.h"
#include "platform/ui/Text.h"

namespace vesk {

class GameProgressionDatabase;

/// A button showing a price that is interactive only while the player's money covers it; the
/// purchase itself is what its Clicked calls do.
class PurchaseButton : public VeskButton {
public:
    /// Shows the price; may be missing.
    Ref<Text> priceLabel;
    /// Labels dimmed together with the button; entries may be missing.
    std::vector<Ref<Text>> otherActivityAssociatedLabels;

    /// The price in coins.
    float Cost() const { return _cost; }
    /// Stores the price and shows it rounded half to even as a whole number followed by "$"; while
    /// enabled, the interactivity follows the new price at once.
    void SetCost(float cost);
    /// Interactive when `money` >= Cost (equal money suffices); then the associated labels' alpha
    /// is set at once to 1 when interactive, else to the disabled alpha.
    void UpdateInteractivity(float money);

    /// Shows the price set in the scene file.
    void Awake() override;
    /// Follows the database's money from now on, starting with its current value. Fails with an
    /// error when the scene has no database and none may be created.
    void OnEnable() override;
    /// Stops following the money.
    void OnDisable() override;

private:
    friend void RegisterInterfaceTypes();

    float _cost = 0.0f;
    Ref<GameProgressionDatabase> db_; // the database followed while enabled
    int moneyListener_ = 0;
};

} // namespace vesk
