#include "interface/FillBarBase.h"

#include <cmath>

namespace vesk {

void FillBarBase::Update() {
    Image* image = _image.Get();
    if (!image) return;
    // An undefined fraction (0/0 on an empty track) would otherwise slip through the clamp.
    const float fraction = Calculate();
    image->SetFillAmount(std::isnan(fraction) ? 0.0f : fraction);
}

} // namespace vesk
