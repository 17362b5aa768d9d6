#pragma once

#include "core/SmartScript.h"
#include "platform/scene/GameObject.h"

namespace vesk {

class Animator;
class Text;

/// Where gatherers bring their loads. Its label shows "held/capacity"; its animator's "Pct" the
/// share of the capacity that is filled. The count is logged when the application quits.
class StockPile : public SmartScript {
public:
    /// The count label; may be missing.
    Ref<Text> _stockpileText;
    /// Capacity shown on the label and in "Pct", 1..1000000.
    int _maxHeld = 2000;

    /// Units held.
    int Gathered() const { return _gathered; }
    /// Adds one unit and refreshes the label and "Pct".
    void Add();

    /// Takes the animator of its object; may be missing.
    void Awake() override;
    /// Starts from one unit, as a pile that is never empty.
    void OnEnable() override;
    /// Logs "stockpile <name>: N/capacity".
    void OnApplicationQuit() override;

private:
    Ref<Animator> _animator;
    int _gathered = 0;
};

} // namespace vesk
