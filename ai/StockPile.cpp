/*
 * Counts units one by one and pushes each new count to the animator and the label, either of which
 * may be absent.
 */
#include "ai/StockPile.h"

#include <algorithm>
#include <string>

#include "platform/animator/Animator.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace vesk {

namespace {
const int kPct = Animator::StringToHash("Pct");
}

void StockPile::Awake() { _animator = Ref<Animator>(GetComponent<Animator>()); }

void StockPile::OnEnable() {
    _gathered = 0;
    // Going through Add shows the first unit at once; enabling again discards the earlier count.
    Add();
}

void StockPile::Add() {
    ++_gathered;
    const int capacity = std::max(_maxHeld, 1);
    // Only the share is capped, not the count: 2500 units of 2000 give 1.0 here while the label
    // reads 2500/2000.
    if (Animator* animator = _animator.Get())
        animator->SetFloat(kPct, std::clamp(static_cast<float>(_gathered) / static_cast<float>(capacity), 0.0f, 1.0f));
    if (Text* label = _stockpileText.Get()) label->text = std::to_string(_gathered) + "/" + std::to_string(_maxHeld);
}

void StockPile::OnApplicationQuit() {
    Log::Info("stockpile " + Name() + ": " + std::to_string(_gathered) + "/" + std::to_string(_maxHeld));
}

} // namespace vesk
