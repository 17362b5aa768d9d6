#pragma once

#include "core/SmartScript.h"
#include "platform/math/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "utilities/Health.h"

namespace vesk {

/// Shows a Health on the slider of its own object: the slider's value follows the points, its
/// maximum the health's maximum, and the fill takes the gradient's colour at the filled fraction.
class HealthBar : public SmartScript {
public:
    /// The health shown; missing: reported once, the bar stays as it is.
    Ref<Health> targetHealth;
    /// Fill colour over the filled fraction, 0 (empty) to 1 (full).
    Gradient gradient;
    /// The image whose colour shows the level; may be missing.
    Ref<Image> fill;

    /// The slider on the same object, taken at each enabling; nullptr before.
    Slider* slider() const { return slider_.Get(); }

    /// Takes the slider and follows the health's PointsChanged.
    void OnEnable() override;
    /// Stops following the health.
    void OnDisable() override;
    /// A full bar: maximum and value MaxPoints, fill colour at 1.
    void Start() override;

private:
    void Refresh();
    void SetFillColor(float fraction);

    Ref<Slider> slider_;
    Ref<Health> followed_;
    int listener_ = 0;
    bool reported_ = false;
};

} // namespace vesk
