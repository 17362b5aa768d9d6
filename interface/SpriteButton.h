#pragma once

#include <glm/glm.hpp>

#include "interface/VeskButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vesk {

/// A two-layer button (a face over its shadow) with a pressed look: on pointer down the face
/// and the label sink to the shadow's place and the shadow is hidden; on pointer up they return.
class SpriteButton : public VeskButton {
public:
    /// The button face; required.
    Ref<RectTransform> foreground;
    /// The shadow layer under the face; required.
    Ref<RectTransform> background;
    /// The label moved with the face; may be missing.
    Ref<Text> text;
    /// Where the face rests (anchored position, z 0), recorded when enabled.
    glm::vec3 releasePosition{0.0f};
    /// Where the face sits while pressed (the shadow's anchored position, z 0), recorded when enabled.
    glm::vec3 pressPosition{0.0f};
    /// The label's rect; missing without a label.
    Ref<RectTransform> textRect;

    /// Moves the face and the label to pressPosition and hides the shadow.
    void SetPressed();
    /// Moves the face and the label to releasePosition and shows the shadow.
    void SetReleased();

    /// Records both positions, finds textRect and hooks SetPressed / SetReleased to PointerDown /
    /// PointerUp. Fails with an error when the face or the shadow is missing.
    void OnEnable() override;
    /// Releases a press under way (so that the next enabling records the resting place) and
    /// unhooks.
    void OnDisable() override;

private:
    int downListener_ = 0;
    int upListener_ = 0;
    bool isPressed_ = false;
};

} // namespace vesk
