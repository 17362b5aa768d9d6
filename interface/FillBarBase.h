#pragma once

#include "core/SmartScript.h"
#include "platform/ui/Image.h"

namespace vesk {

/// A bar whose fill image follows a computed fraction every frame.
class FillBarBase : public SmartScript {
public:
    /// The filled image; may be missing (nothing is drawn then).
    Ref<Image> _image;

    /// Sets the image's fill amount to Calculate(), clamped to 0..1.
    void Update() override;

protected:
    /// The fill fraction, 0..1.
    virtual float Calculate() = 0;
};

} // namespace vesk
