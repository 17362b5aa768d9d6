/*
 * Describes the interface's enums, records and components to the type registry, pairing a text
 * name with each enumerator or member pointer. Enums are registered ahead of the components whose
 * fields use them, and records ahead of the components that build on them or hold them. The names
 * are spelled out separately from the members, so renaming a member in C++ leaves its registered
 * name as it was.
 */
#include "platform/ui/UiTypes.h"

#include "platform/data/FieldTraits.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RoundedImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchor.h"

namespace vesk {

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // RectTransform stands for the whole set: once it is registered, a repeated call adds nothing.
    // Code that registered it on its own beforehand would keep every other type here from being
    // registered.
    if (r.Find<RectTransform>()) return;
    r.Enum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    r.Enum<FillOrigin>("FillOrigin", {{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}});
    // Each name is paired with its enumerator explicitly. The numeric order of the enum matters
    // elsewhere, since the text layout divides it by three to find the vertical row.
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
    r.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                {"RightToLeft", SliderDirection::RightToLeft},
                                                {"BottomToTop", SliderDirection::BottomToTop},
                                                {"TopToBottom", SliderDirection::TopToBottom}});

    // The registered names drop the trailing underscore of the members, so the two spellings must
    // be kept in step by hand.
    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
    r.Component<Canvas>("Canvas")
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Component<RectMask>("RectMask");
    // Here the leading underscore is part of the registered name. Only _maxLift carries a range;
    // for _maxDistance and _fadeStart, zero or less is meaningful, as it turns off the distance
    // limit or the fade.
    r.Component<WorldAnchor>("WorldAnchor").Field("_target", &WorldAnchor::_target).Field("_worldOffset", &WorldAnchor::_worldOffset)
        .Field("_maxDistance", &WorldAnchor::_maxDistance)
        .Field("_fadeStart", &WorldAnchor::_fadeStart)
        .Field("_avoidOverlap", &WorldAnchor::_avoidOverlap)
        .Field("_priority", &WorldAnchor::_priority)
        .Field("_maxLift", &WorldAnchor::_maxLift, Within{0, 10000});
    // Registered as a record, not a component, and taken in through Base by Image, RawImage,
    // RoundedImage and Text, so color and raycastTarget are described once. Graphic's fade is not
    // listed: WorldAnchor sets it while running.
    r.Record<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    r.Component<Image>("Image")
        .Base<Graphic>()
        .PathField("texture", "texture", &Image::texture)
        .Field("imageType", &Image::imageType)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("border", &Image::border)
        .Field("borderUv", &Image::borderUv);
    // The two sources are separate fields: texture is a file path, while renderTexture is
    // registered as a plain field.
    r.Component<RawImage>("RawImage").Base<Graphic>().PathField("texture", "texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect)
        .Field("renderTexture", &RawImage::renderTexture);
    // The offset range is symmetric because a shadow may fall to either side, while softness
    // starts at 0. The limits come from the struct's own constants, so changing one there changes
    // the range here.
    r.Record<PanelShadow>("PanelShadow")
        .Field("color", &PanelShadow::color)
        .Field("offset", &PanelShadow::offset, Within{-PanelShadow::kMaxOffset, PanelShadow::kMaxOffset})
        .Field("softness", &PanelShadow::softness, Within{0, PanelShadow::kMaxSoftness});
    r.Component<RoundedImage>("RoundedImage")
        .Base<Graphic>()
        .PathField("texture", "texture", &RoundedImage::texture)
        .Field("radii", &RoundedImage::radii)
        .Field("shadow", &RoundedImage::shadow);
    // With kMaxWidth at 8, the range is 0 to 8 canvas units, and 0 is kept in it because it means
    // no outline.
    r.Record<TextOutline>("TextOutline")
        .Field("color", &TextOutline::color)
        .Field("width", &TextOutline::width, Within{0, TextOutline::kMaxWidth});
    r.Record<TextShadow>("TextShadow")
        .Field("color", &TextShadow::color)
        .Field("offset", &TextShadow::offset, Within{-TextShadow::kMaxOffset, TextShadow::kMaxOffset});
    // Only the settings are listed. The built layout and the font lookup are derived from them at
    // run time and stay out of the registry.
    r.Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .PathField("font", "font", &Text::font)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outline", &Text::outline)
        .Field("shadow", &Text::shadow);
    // The members ending in an underscore are named here directly, so this function needs access
    // to them if they are not public.
    r.Component<Slider>("Slider")
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_);
}

} // namespace vesk
