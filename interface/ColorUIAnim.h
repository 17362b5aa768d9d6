#pragma once

#include <vector>

#include "interface/UIAnim.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace vesk {

/// Tweens the colour (or only the alpha) of interface graphics on press / hover and back.
class ColorUIAnim : public UIAnim {
public:
    /// The press colour, or with isRelative the offset added to each recorded colour.
    Color to{0.0f, 0.0f, 0.0f, 0.7f};
    /// Tween the alpha only (to to.a, or to the recorded alpha + to.a).
    bool isAlphaOnly = false;
    /// `to` is an offset from each graphic's recorded colour, component-wise.
    bool isRelative = false;
    /// The graphics animated; left empty, every graphic of the object and its descendants.
    std::vector<Ref<Graphic>> targetGraphics;
    /// Each target's colour when the animation woke, in list order.
    std::vector<Color> originalColors;

    /// Each target tweens to `to` (or recorded colour + `to`), alpha only with isAlphaOnly.
    void Positive() override;
    /// Each target tweens back to its recorded colour (alpha only with isAlphaOnly).
    void Negative() override;

    /// Fills an empty target list and records the targets' colours.
    void Awake() override;

private:
    void TweenTo(Graphic& graphic, const Color& end) const;
};

} // namespace vesk
