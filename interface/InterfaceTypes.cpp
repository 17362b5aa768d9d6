#include "interface/InterfaceTypes.h"

#include "core/SmartScript.h"
#include "interface/ColorUIAnim.h"
#include "interface/FPSLabel.h"
#include "interface/FillBarBase.h"
#include "interface/LabelBase.h"
#include "interface/LevelLabel.h"
#include "interface/LevelMultiplierLabel.h"
#include "interface/LevelRewardLabel.h"
#include "interface/MoneyLabel.h"
#include "interface/PurchaseButton.h"
#include "interface/RoundnessUIAnim.h"
#include "interface/SizeUIAnim.h"
#include "interface/SpriteButton.h"
#include "interface/TrackableValueUI.h"
#include "interface/UIAnim.h"
#include "interface/UISettings.h"
#include "interface/VeskButton.h"
#include "interface/VeskButtonListener.h"
#include "platform/data/TypeRegistry.h"
#include "platform/events/MethodRegistry.h"
#include "gameplay/GameplayTypes.h"

namespace vesk {

void RegisterInterfaceTypes() {
    RegisterGameplayTypes();
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<VeskButton>()) return;
    r.Enum<UIEvent>("UIEvent", {{"Click", UIEvent::Click}, {"Hover", UIEvent::Hover}});

    r.Component<VeskButton>("VeskButton")
        .Field("Clicked", &VeskButton::Clicked)
        .Field("_disabledAlpha", &VeskButton::_disabledAlpha)
        .Field("_clickIsPointerDown", &VeskButton::_clickIsPointerDown)
        .Field("PointerDown", &VeskButton::PointerDown)
        .Field("PointerUp", &VeskButton::PointerUp)
        .Field("MouseEnter", &VeskButton::MouseEnter)
        .Field("MouseExit", &VeskButton::MouseExit)
        .Field("needShowAdvancedProperties", &VeskButton::needShowAdvancedProperties)
        .Field("_isInteractive", &VeskButton::_isInteractive);
    r.Record<VeskButtonListener>("VeskButtonListener").Base<SmartScript>();
    r.Component<SpriteButton>("SpriteButton")
        .Base<VeskButton>()
        .Field("foreground", &SpriteButton::foreground)
        .Field("background", &SpriteButton::background)
        .Field("text", &SpriteButton::text);
    r.Component<PurchaseButton>("PurchaseButton")
        .Base<VeskButton>()
        .Field("priceLabel", &PurchaseButton::priceLabel)
        .Field("otherActivityAssociatedLabels", &PurchaseButton::otherActivityAssociatedLabels)
        .Field("_cost", &PurchaseButton::_cost);

    r.Record<UIAnim>("UIAnim").Field("eventType", &UIAnim::eventType).Field("duration", &UIAnim::duration);
    r.Component<ColorUIAnim>("ColorUIAnim")
        .Base<UIAnim>()
        .Field("to", &ColorUIAnim::to)
        .Field("isAlphaOnly", &ColorUIAnim::isAlphaOnly)
        .Field("isRelative", &ColorUIAnim::isRelative)
        .Field("targetGraphics", &ColorUIAnim::targetGraphics);
    r.Component<RoundnessUIAnim>("RoundnessUIAnim")
        .Base<UIAnim>()
        .Field("to", &RoundnessUIAnim::to)
        .Field("targets", &RoundnessUIAnim::targets);
    r.Component<SizeUIAnim>("SizeUIAnim")
        .Base<UIAnim>()
        .Field("from", &SizeUIAnim::from)
        .Field("to", &SizeUIAnim::to)
        .Field("_isRelative", &SizeUIAnim::_isRelative);

    r.Enum<PunchMode>("PunchMode", {{"Icon", PunchMode::Icon},
                                     {"Label", PunchMode::Label},
                                     {"Both", PunchMode::Both},
                                     {"None", PunchMode::None}});
    using FloatValueUI = TrackableValueUI<float>;
    r.Record<FloatValueUI>("TrackableValueUI")
        .Base<SmartScript>()
        .Field("_label", &FloatValueUI::_label)
        .Field("_icon", &FloatValueUI::_icon)
        .Field("_punchMode", &FloatValueUI::_punchMode)
        .Field("_numericAnimationDuration", &FloatValueUI::_numericAnimationDuration)
        .Field("_numericAnimationDelay", &FloatValueUI::_numericAnimationDelay);
    r.Component<MoneyLabel>("MoneyLabel")
        .Base<FloatValueUI>()
        .Field("_useDollarPostfix", &MoneyLabel::_useDollarPostfix);
    r.Component<LevelRewardLabel>("LevelRewardLabel")
        .Base<FloatValueUI>()
        .Field("_preText", &LevelRewardLabel::_preText);
    r.Component<LevelMultiplierLabel>("LevelMultiplierLabel").Base<FloatValueUI>();
    r.Record<LabelBase>("LabelBase")
        .Base<SmartScript>()
        .Field("_label", &LabelBase::_label)
        .Field("_preText", &LabelBase::_preText);
    r.Component<LevelLabel>("LevelLabel").Base<LabelBase>();
    r.Component<FPSLabel>("FPSLabel").Base<LabelBase>();
    r.Record<FillBarBase>("FillBarBase").Base<SmartScript>().Field("_image", &FillBarBase::_image);

    r.Asset<UISettings>("UISettings")
        .Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay)
        .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay);

    MethodRegistry::Register<VeskButton>("SetIsInteractive", &VeskButton::SetIsInteractive);
    MethodRegistry::Register<VeskButton>("SetPointerDownAsClick", &VeskButton::SetPointerDownAsClick);
    MethodRegistry::Register<VeskButton>("SetModeToNumeric", &VeskButton::SetModeToNumeric);
    MethodRegistry::Register<VeskButtonListener>("OnClick", &VeskButtonListener::OnClick);
    MethodRegistry::Register<SpriteButton>("SetPressed", &SpriteButton::SetPressed);
    MethodRegistry::Register<SpriteButton>("SetReleased", &SpriteButton::SetReleased);
    MethodRegistry::Register<PurchaseButton>("SetCost", &PurchaseButton::SetCost);
    MethodRegistry::Register<PurchaseButton>("UpdateInteractivity", &PurchaseButton::UpdateInteractivity);
    MethodRegistry::Register<UIAnim>("Positive", &UIAnim::Positive);
    MethodRegistry::Register<UIAnim>("Negative", &UIAnim::Negative);
    MethodRegistry::Register<RoundnessUIAnim>("Animate", &RoundnessUIAnim::Animate);
    MethodRegistry::Register<LabelBase>("Redraw", &LabelBase::Redraw);
}

} // namespace vesk
