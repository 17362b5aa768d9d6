/*
 * Runs an agent from creation to the end of the game. Awake readies the debug label and the unit
 * registry, then hands over to the subclass to build its machine; Update drives that machine each
 * frame and the agent's own Tick on a timer. Settings are fetched through the scene at each use,
 * and a scene without a clock reads as time 0.
 */
#include "ai/AIBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "ai/GeneralAISettings.h"
#include "core/LazySugar.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "ride/UnitHasher.h"

namespace vesk {

namespace {

// The full class name of a state, as the compiler spells it ("vesk::Flee").
std::string ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the text is copied into a string and the
    // buffer released with free, which accepts null. If demangling fails, the raw type name is
    // used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

const GeneralAISettings& AIBase::Settings() const {
    return GeneralAISettings::InstanceOrDefaults(GetGameObject().GetScene());
}

double AIBase::GameTime() const {
    const Time* time = GetGameObject().GetScene().Services().time;
    return time ? time->GameTime() : 0.0;
}

std::unique_ptr<StateMachine> AIBase::MakeMachine(float decisionDelay) const {
    const Time* time = GetGameObject().GetScene().Services().time;
    // The machine's clock callback holds the Time pointer itself, so the clock has to live as long
    // as the machine.
    return std::make_unique<StateMachine>(decisionDelay, [time] { return time ? time->GameTime() : 0.0; });
}

void AIBase::At(AIState& a, AIState& b, StateMachine::Predicate condition) { _fsm->AddTransition(a, b, std::move(condition)); }

void AIBase::Awake() {
    const GeneralAISettings& settings = Settings();
    Scene& scene = GetGameObject().GetScene();
    if (settings.fsmDebugEnabled) {
        if (const GameObject* prefab = settings.debugCanvasPrefab.Get()) {
            GameObject& label = scene.Instantiate(*prefab, &GetTransform());
            label.GetTransform().SetLocalPosition(glm::vec3(0.0f));
            _stateLabel = Ref<Text>(label.GetComponentInChildren<Text>());
        }
    }
    // Found before InitStateMachine runs, so a subclass may already use the registry while
    // building its states.
    _hasher = Ref<UnitHasher>(LazySugar::FindLazy<UnitHasher>(scene));
    InitStateMachine();
}

std::string AIBase::DebugText() const {
    const AIState* state = _fsm ? _fsm->CurrentState() : nullptr;
    if (!state) return GetAdditionalFsmDebugInfo();
    std::string name = state->Commentary();
    if (name.empty()) {
        // The last segment of the full class name ("vesk::Flee" -> "Flee").
        name = ClassName(typeid(*state));
        const size_t colon = name.rfind(':');
        if (colon != std::string::npos) name = name.substr(colon + 1);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
    }
    return name + GetAdditionalFsmDebugInfo();
}

void AIBase::Update() {
    const GeneralAISettings& settings = Settings();
    if (!Enabled() || !settings.isAIEnabled) return;
    if (_fsm) _fsm->Tick();
    if (settings.fsmDebugEnabled)
        if (Text* label = _stateLabel.Get()) label->text = DebugText();
    if (_tickDelay < 0) {
        Tick();
        return;
    }
    const double now = GameTime();
    // The next call is counted from the current time, not from the planned one, so a late frame
    // causes no burst of calls: with a delay of 1, a Tick at 1.3 s makes the next due after 2.3 s.
    if (now > _timeOfNextTick) {
        Tick();
        _timeOfNextTick = now + _tickDelay;
    }
}

void AIBase::OnGameFinish() { SetEnabled(false); }

} // namespace vesk
