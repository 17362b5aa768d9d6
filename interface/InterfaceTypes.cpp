/*
 * Describes the interface classes to the type registry by name, base class and fields, then lists
 * the methods that can be invoked by name. Within the function each base registered here comes
 * before the types derived from it, and each enum before the types that follow it. SmartScript,
 * GameStateMachineUser and PoolMember are used as bases but not registered here, so they have to
 * be known already. One guard at the top covers both the type and the method registrations.
 */
#include "interface/InterfaceTypes.h"

#include "core/SmartScript.h"
#include "gameplay/Pool.h"
#include "interface/ClaimRewardOnClick.h"
#include "core/GameStateMachineUser.h"
#include "interface/ColorUIAnim.h"
#include "interface/CanvasChild.h"
#include "interface/DefaultFontInjection.h"
#include "interface/Dot.h"
#include "interface/DotView.h"
#include "interface/MainCanvasMark.h"
#include "interface/RandomPhraseLabel.h"
#include "interface/SafeZoneOffsetY.h"
#include "interface/SetActivityOnGameState.h"
#include "interface/Tutorial.h"
#include "interface/Window.h"
#include "interface/FPSLabel.h"
#include "interface/FillBarBase.h"
#include "interface/FinishScreenSceneLoader.h"
#include "interface/FlyingUIIcon.h"
#include "interface/FlyingUIPoolMember.h"
#include "interface/FlyingUISpawnSettings.h"
#include "interface/FlyingUISpawner.h"
#include "interface/GameFinishWindowsSwitcher.h"
#include "interface/LabelBase.h"
#include "interface/LevelLabel.h"
#include "interface/LevelMultiplierLabel.h"
#include "interface/LevelRewardLabel.h"
#include "interface/LoadLevelOnClick.h"
#include "interface/MoneyBarMark.h"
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
#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"

namespace vesk {

// To add a class, place it after its base and inside the guarded part. The strings are independent
// of the C++ identifiers: renaming a member leaves its registered name as it was until the string
// is edited too.
void RegisterInterfaceTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // VeskButton stands for the whole set. If it were registered anywhere else first, everything
    // below would be skipped, methods included.
    if (r.Find<VeskButton>()) return;
    // Names are paired with values explicitly, so reordering the enumerators changes nothing here,
    // but a new enumerator needs its own pair to be known by name.
    r.Enum<UIEvent>("UIEvent", {{"Click", UIEvent::Click}, {"Hover", UIEvent::Hover}});

    // The pointers name data members, so a write through the _isInteractive entry does not pass
    // through SetIsInteractive, which is registered separately as a method below.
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
    // Registered without fields of its own, it is the common base that the click handlers below
    // refer to.
    r.Record<VeskButtonListener>("VeskButtonListener").Base<SmartScript>();
    // Only the members added to VeskButton are listed; the button's own fields come through Base
    // and would be duplicated if repeated here.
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

    // Carries the event and the duration for the three animations that follow. Their target value
    // is registered per class under the same name, to, because UIAnim has no such entry.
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
    // The template is registered for float only, under a name that leaves out the argument. A
    // second instantiation would need a name of its own to stay distinguishable.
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
    // This _preText is declared by LevelRewardLabel itself and is unrelated to the one in
    // LabelBase, which is not among its bases.
    r.Component<LevelRewardLabel>("LevelRewardLabel")
        .Base<FloatValueUI>()
        .Field("_preText", &LevelRewardLabel::_preText);
    // There is no prefix to configure: the leading x is fixed in ValueToText.
    r.Component<LevelMultiplierLabel>("LevelMultiplierLabel").Base<FloatValueUI>();
    // LabelBase is abstract, as GetText is pure virtual, so no instance of it can be created. The
    // entry exists to share _label and _preText with the concrete labels below.
    r.Record<LabelBase>("LabelBase")
        .Base<SmartScript>()
        .Field("_label", &LabelBase::_label)
        .Field("_preText", &LabelBase::_preText);
    // The redraw periods of LevelLabel are virtual functions and not fields, so they cannot be set
    // through the registry.
    r.Component<LevelLabel>("LevelLabel").Base<LabelBase>();
    r.Component<FPSLabel>("FPSLabel").Base<LabelBase>();
    r.Record<FillBarBase>("FillBarBase").Base<SmartScript>().Field("_image", &FillBarBase::_image);

    r.Component<ClaimRewardOnClick>("ClaimRewardOnClick")
        .Base<VeskButtonListener>()
        .Field("_isButton", &ClaimRewardOnClick::_isButton)
        .Field("_isBunchEffect", &ClaimRewardOnClick::_isBunchEffect)
        .Field("_showClaimAnimation", &ClaimRewardOnClick::_showClaimAnimation)
        .Field("_claimButtonFadeOut", &ClaimRewardOnClick::_claimButtonFadeOut)
        .Field("_showBillAnimation", &ClaimRewardOnClick::_showBillAnimation)
        .Field("_bunchPopup", &ClaimRewardOnClick::_bunchPopup)
        .Field("_body", &ClaimRewardOnClick::_body)
        .Field("_rewardEffect", &ClaimRewardOnClick::_rewardEffect)
        .Field("_popupLabel", &ClaimRewardOnClick::_popupLabel)
        .Field("_popup", &ClaimRewardOnClick::_popup)
        .Field("_rawImage", &ClaimRewardOnClick::_rawImage);
    // Shared base of the next-level and reload buttons, which add no fields; _isButton is
    // registered once here and reaches both.
    r.Record<FinishScreenSceneLoader>("FinishScreenSceneLoader")
        .Base<VeskButtonListener>()
        .Field("_isButton", &FinishScreenSceneLoader::_isButton);
    r.Component<GoNextLevelOnClick>("GoNextLevelOnClick").Base<FinishScreenSceneLoader>();
    r.Component<ReloadCurrentLevelOnClick>("ReloadCurrentLevelOnClick").Base<FinishScreenSceneLoader>();
    // Derives from VeskButtonListener directly, so it has no _isButton entry. The recent-level
    // button below has no number field either, because it reads its number from the stored
    // progress on each click.
    r.Component<LoadLevelOnClick>("LoadLevelOnClick")
        .Base<VeskButtonListener>()
        .Field("levelNumber", &LoadLevelOnClick::levelNumber);
    r.Component<GoRecentLevelOnClick>("GoRecentLevelOnClick").Base<VeskButtonListener>();
    // Either window may stay unset, since the switcher tests both before hiding or showing them.
    // The opening delays are not fields of this component but belong to the UISettings asset
    // registered next.
    r.Component<GameFinishWindowsSwitcher>("GameFinishWindowsSwitcher")
        .Base<GameStateMachineUser>()
        .Field("_winWindow", &GameFinishWindowsSwitcher::_winWindow)
        .Field("_loseWindow", &GameFinishWindowsSwitcher::_loseWindow);

    // Registered as an Asset, not a Component: the switcher reads it through InstanceOrDefaults,
    // so a scene without the asset still gets delays.
    r.Asset<UISettings>("UISettings")
        .Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay)
        .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay);

    // Flying reward icons.
    r.Asset<FlyingUISpawnSettings>("FlyingUISpawnSettings")
        .Field("amplitude", &FlyingUISpawnSettings::amplitude)
        .Field("swift", &FlyingUISpawnSettings::swift)
        .Field("moneyAddPerEach", &FlyingUISpawnSettings::moneyAddPerEach)
        .Field("needMoneyChange", &FlyingUISpawnSettings::needMoneyChange)
        .Field("isRainAnimation", &FlyingUISpawnSettings::isRainAnimation);
    // The counter end of a flight. It has no fields because the spawner finds it by type and uses
    // only its transform and its PunchAnimation.
    r.Component<FlyingUIIcon>("FlyingUIIcon").Base<SmartScript>();
    // Bunch flights fetch this component as a PoolMember and single flights as a
    // FlyingUIPoolMember, so the inheritance has to hold for one pool to serve both.
    r.Component<FlyingUIPoolMember>("FlyingUIPoolMember").Base<PoolMember>();
    // Only the two references that are set from outside are listed; the camera, the counter icon
    // and its punch are private and found in Awake.
    r.Component<FlyingUISpawner>("FlyingUISpawner")
        .Base<SmartScript>()
        .Field("_flyingUIPool", &FlyingUISpawner::_flyingUIPool)
        .Field("_defaultSpawnSettings", &FlyingUISpawner::_defaultSpawnSettings);
    r.Component<MoneyBarMark>("MoneyBarMark").Base<SmartScript>();

    // Tutorials and small parts.
    r.Component<Tutorial>("Tutorial").Base<GameStateMachineUser>().Field("_pushRunState", &Tutorial::_pushRunState);
    r.Component<RandomPhraseLabel>("RandomPhraseLabel").Base<SmartScript>().Field("_phrases", &RandomPhraseLabel::_phrases);
    r.Component<SafeZoneOffsetY>("SafeZoneOffsetY").Base<SmartScript>();
    r.Component<Dot>("Dot")
        .Base<SmartScript>()
        .Field("_onBody", &Dot::_onBody)
        .Field("_offBody", &Dot::_offBody)
        .Field("_timeSinceStart", &Dot::_timeSinceStart);
    r.Record<DotView>("DotView").Base<SmartScript>();
    r.Component<CanvasChild>("CanvasChild").Base<SmartScript>();
    r.Component<Window>("Window").Base<SmartScript>().Field("_openDelay", &Window::_openDelay);
    r.Component<DefaultFontInjection>("DefaultFontInjection").Base<SmartScript>().Field("_isOn", &DefaultFontInjection::_isOn);
    r.Component<MainCanvasMark>("MainCanvasMark").Base<SmartScript>();
    // The four state switches are separate fields, so they can be set independently of each other.
    r.Component<SetActivityOnGameState>("SetActivityOnGameState")
        .Base<GameStateMachineUser>()
        .Field("_toggleToActive", &SetActivityOnGameState::_toggleToActive)
        .Field("_delay", &SetActivityOnGameState::_delay)
        .Field("_onRunning", &SetActivityOnGameState::_onRunning)
        .Field("_onWin", &SetActivityOnGameState::_onWin)
        .Field("_onLose", &SetActivityOnGameState::_onLose)
        .Field("_onGameFinish", &SetActivityOnGameState::_onGameFinish);

    // Methods are registered after all types, each under the class that is named as the template
    // argument. A method missing from this list cannot be invoked by name, even if its class is
    // registered above.
    MethodRegistry::Register<VeskButton>("SetIsInteractive", &VeskButton::SetIsInteractive);
    MethodRegistry::Register<VeskButton>("SetPointerDownAsClick", &VeskButton::SetPointerDownAsClick);
    MethodRegistry::Register<VeskButton>("SetModeToNumeric", &VeskButton::SetModeToNumeric);
    // A pointer to a virtual function dispatches on the object, so this one entry reaches the
    // OnClick of LoadLevelOnClick and the other overrides.
    MethodRegistry::Register<VeskButtonListener>("OnClick", &VeskButtonListener::OnClick);
    MethodRegistry::Register<SpriteButton>("SetPressed", &SpriteButton::SetPressed);
    MethodRegistry::Register<SpriteButton>("SetReleased", &SpriteButton::SetReleased);
    MethodRegistry::Register<PurchaseButton>("SetCost", &PurchaseButton::SetCost);
    MethodRegistry::Register<PurchaseButton>("UpdateInteractivity", &PurchaseButton::UpdateInteractivity);
    MethodRegistry::Register<UIAnim>("Positive", &UIAnim::Positive);
    MethodRegistry::Register<UIAnim>("Negative", &UIAnim::Negative);
    MethodRegistry::Register<RoundnessUIAnim>("Animate", &RoundnessUIAnim::Animate);
    // Redraw is not virtual but calls the virtual GetText, so the single entry draws the right
    // text for each derived label.
    MethodRegistry::Register<LabelBase>("Redraw", &LabelBase::Redraw);
    MethodRegistry::Register<ClaimRewardOnClick>("Claim", &ClaimRewardOnClick::Claim);
}

} // namespace vesk
