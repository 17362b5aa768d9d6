/*
 * Keeps OnClick on the button's Clicked while the component is enabled, storing the id from
 * AddListener so OnDisable can take off that same listener.
 */
#include "interface/VeskButtonListener.h"

#include "platform/base/Error.h"

namespace vesk {

void VeskButtonListener::OnEnable() {
    button_ = GetComponent<VeskButton>();
    if (!button_) throw Error("a VeskButtonListener needs a VeskButton on the same object");
    listener_ = button_->Clicked.AddListener([this] { OnClick(); });
}

void VeskButtonListener::OnDisable() {
    if (VeskButton* b = button_.Get(); b && listener_) b->Clicked.RemoveListener(listener_);
    listener_ = 0;
}

} // namespace vesk
