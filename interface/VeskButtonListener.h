#pragma once

#include "core/SmartScript.h"
#include "interface/VeskButton.h"

namespace vesk {

/// Base of the components that act when the button on their object is clicked. The button is a
/// required companion: enabling a listener on an object without a VeskButton fails with an error
/// (and binds nothing).
class VeskButtonListener : public SmartScript {
public:
    /// The button found when enabled; missing before the first enabling or without a button.
    VeskButton* Button() const { return button_.Get(); }

    /// Finds the button and adds OnClick to its Clicked.
    void OnEnable() override;
    /// Removes OnClick from the button's Clicked again.
    void OnDisable() override;
    /// What the click does.
    virtual void OnClick() = 0;

private:
    Ref<VeskButton> button_;
    int listener_ = 0; // id of OnClick in the button's Clicked; 0 when not added
};

} // namespace vesk
