/*
 * Makes the tween types reachable by name. Functions of TweenAnimation go into the MethodRegistry,
 * from which scene event lists call them, while enums and component fields go into the
 * TypeRegistry. Each enum entry pairs a text name with its value, and each field pairs a name with
 * a member pointer, some with a permitted range. Both halves are filled by one function that may
 * run more than once, with the presence of Ease deciding whether the second half still has to be
 * done.
 */
#include "platform/tween/TweenTypes.h"

#include <typeindex>

#include "platform/data/FieldTraits.h"
#include "platform/events/MethodRegistry.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"

namespace vesk {

// The method registrations run on each call, since they stand before the early return; the enums
// and the component are added on the first one. The quoted names are what saved files refer to, so
// a C++ member can be renamed freely as long as its string stays the same.
void RegisterTweenTypes() {
    // Scene event lists (a button press, a trigger) restart or stop an object's animations.
    MethodRegistry::Register<TweenAnimation>("Play", &TweenAnimation::Play);
    MethodRegistry::Register<TweenAnimation>("Pause", &TweenAnimation::Pause);
    MethodRegistry::Register<TweenAnimation>("Restart", &TweenAnimation::Restart);
    MethodRegistry::Register<TweenAnimation>("Kill", &TweenAnimation::Kill);
    MethodRegistry::Register<TweenAnimation>("RestartById", &TweenAnimation::RestartById);
    TypeRegistry& r = TypeRegistry::Get();
    // Ease stands for everything registered below it. A type added below this line is skipped on a
    // repeated call, and registering Ease anywhere else beforehand would leave the other enums and
    // the component out.
    if (r.FindEnum(typeid(Ease))) return;
    r.Enum<Ease>("Ease", {{"Linear", Ease::Linear},
                          {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
                          {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                          {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
                          {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                          {"InQuint", Ease::InQuint},     {"OutQuint", Ease::OutQuint},     {"InOutQuint", Ease::InOutQuint},
                          {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                          {"InCirc", Ease::InCirc},       {"OutCirc", Ease::OutCirc},       {"InOutCirc", Ease::InOutCirc},
                          {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
                          {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                          {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
                          {"Custom", Ease::Custom}});
    // This "Restart" is a loop type in the TypeRegistry and has nothing to do with the method of
    // the same name in the MethodRegistry above.
    r.Enum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    r.Enum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});
    r.Enum<UpdateKind>("UpdateKind", {{"Normal", UpdateKind::Normal},
                                      {"Late", UpdateKind::Late},
                                      {"Fixed", UpdateKind::Fixed},
                                      {"Manual", UpdateKind::Manual}});
    r.Enum<TweenAnimationType>("TweenAnimationType", {{"Move", TweenAnimationType::Move},
                                                      {"Rotate", TweenAnimationType::Rotate},
                                                      {"Scale", TweenAnimationType::Scale},
                                                      {"PunchScale", TweenAnimationType::PunchScale},
                                                      {"PunchPosition", TweenAnimationType::PunchPosition},
                                                      {"Color", TweenAnimationType::Color},
                                                      {"Fade", TweenAnimationType::Fade}});
    // One range serves both duration and delay, so a change to kMaxSeconds moves both limits.
    // Fields listed without a Within are registered with no range.
    const Within seconds{0, TweenAnimation::kMaxSeconds};
    r.Component<TweenAnimation>("TweenAnimation")
        .Field("id", &TweenAnimation::id)
        .Field("animationType", &TweenAnimation::animationType)
        .Field("to", &TweenAnimation::to)
        .Field("toColor", &TweenAnimation::toColor)
        .Field("toAlpha", &TweenAnimation::toAlpha, Within{-1, 1})
        .Field("relative", &TweenAnimation::relative)
        .Field("from", &TweenAnimation::from)
        .Field("duration", &TweenAnimation::duration, seconds)
        .Field("delay", &TweenAnimation::delay, seconds)
        .Field("ease", &TweenAnimation::ease)
        .Field("curve", &TweenAnimation::curve)
        .Field("loops", &TweenAnimation::loops, Within{-1, 1000000})
        .Field("loopType", &TweenAnimation::loopType)
        .Field("rotateMode", &TweenAnimation::rotateMode)
        .Field("vibrato", &TweenAnimation::vibrato, Within{1, 100})
        .Field("elasticity", &TweenAnimation::elasticity, Within{0, 1})
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
}

} // namespace vesk
