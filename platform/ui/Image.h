#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Graphic.h"

namespace vesk {

/// How an image fills its rect.
enum class ImageType {
    Simple, ///< the texture stretched over the rect
    Sliced, ///< nine pieces: corners keep their size, edges and centre stretch
    Filled, ///< a horizontal part of the rect, `fillAmount` of its width
};

/// The side a filled image grows from.
enum class FillOrigin {
    Left,
    Right,
};

/// A rect filled with a colour or a texture.
class Image : public Graphic {
public:
    /// Asset-relative image path ("textures/Coin.png"); empty draws the plain colour.
    std::string texture;
    /// How the rect is filled (named imageType because "type" names the component in files).
    ImageType imageType = ImageType::Simple;
    /// Filled images: the drawn share of the width, 0..1 (the texture is cropped with it).
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// Sliced images: widths of the left, bottom, right and top borders, canvas units.
    glm::vec4 border{0.0f};
    /// Sliced images: the same borders as fractions of the texture (left, bottom, right, top).
    glm::vec4 borderUv{0.0f};

    /// Sets fillAmount, clamped to 0..1.
    void SetFillAmount(float amount);

    /// Reports values out of range once and brings them in range.
    void Start() override;
    void Populate(UiDrawContext& ctx) override;
};

} // namespace vesk
