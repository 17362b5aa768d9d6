#include "app/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/CommonGameplayFacade.h"
#include "core/GameStateMachine.h"
#include "interface/ClaimRewardOnClick.h"
#include "interface/FinishScreenSceneLoader.h"
#include "interface/Tutorial.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "ride/InputController.h"
#include "ride/Player.h"
#include "ride/ProceduralTrack.h"
#include "ride/RacePlaceLabel.h"

namespace vesk::app {

namespace {

// The round of lanes the bot visits, world z.
constexpr std::array<float, 6> kLanes{0.0f, -6.0f, 5.0f, 9.0f, -9.0f, 2.0f};
// Screen pixels of the finger's rest point; drags move from there.
constexpr float kFingerRestX = 640.0f;
constexpr float kFingerY = 200.0f;
// Largest drag per frame, in pixels (a full drag of 1 is 20 pixels).
constexpr float kMaxDragPixels = 12.0f;
// Lane distance (world units) the bot settles for.
constexpr float kLaneTolerance = 0.5f;

} // namespace

AutoplayBot::AutoplayBot(Engine& engine) : engine_(engine) {
    // The bot's finger is the scripted input: refuse at once when the window feeds the input.
    engine_.GetInput().Script();
    sceneStart_ = engine_.GetTime().GameTime();
}

void AutoplayBot::SceneUnloading(Scene&) {
    // The next scene starts a new race with the finger up.
    if (pressed_) Press(false);
    track_ = nullptr;
    result_.reset();
    lane_ = 0;
    nextTapTime_ = 0.0;
    sceneStart_ = engine_.GetTime().GameTime();
    nextLaneTime_ = sceneStart_ + kLaneInterval;
}

void AutoplayBot::PollInput() {
    if (const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine_.ActiveScene())) {
        // The tap-to-start overlay goes at the first press; hold until the run has begun.
        if (machine->IsEmpty() && engine_.ActiveScene().FindObjectOfType<Tutorial>()) {
            Press(true);
            return;
        }
        if (machine->IsGameFinished() && TapFinishButton(*machine)) return;
    }
    Player* player = CommonGameplayFacade::_player(engine_.ActiveScene());
    if (!track_) track_ = engine_.ActiveScene().FindObjectOfType<ProceduralTrack>();
    const ProceduralTrack* track = track_.Get();
    if (!player || !track || !player->unitBody()) {
        if (pressed_) Press(false);
        return;
    }
    NoteResult(*player);
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine_.ActiveScene());
    Press(WantsPress(*player, *track, machine && machine->WasWin()));
    if (pressed_) Steer(*player);
}

bool AutoplayBot::WantsPress(const Player& player, const ProceduralTrack& track, bool won) {
    // After the win the finger stays down: nitro only thrusts while it is.
    if (won) return true;
    const Rigidbody& body = *player.unitBody();
    const glm::vec3 at = body.GetTransform().Position();
    const glm::vec3 v = body.Velocity();
    if (!player.isGrounded()) {
        // In the air: fly over troughs and rising faces, and once past the top of the flight
        // press down onto a falling face, where a landing keeps the speed.
        const float ahead = at.x + v.x * kLandingLook;
        return v.y < 0.0f && (track.SlopeAt(ahead) < -kSteepFace || at.y - track.HeightAt(at.x) < kLandingHeight);
    }
    // On the ground: let go when the slope ahead bends downward sharply (a crest).
    const float lead = std::max(v.x, 10.0f) * kReleaseLead;
    const float bend = track.SlopeAt(at.x + lead) - track.SlopeAt(at.x);
    return bend > -kCrestBend;
}

void AutoplayBot::Steer(const Player& player) {
    const double now = engine_.GetTime().GameTime();
    if (now >= nextLaneTime_) {
        lane_ = (lane_ + 1) % static_cast<int>(kLanes.size());
        nextLaneTime_ = now + kLaneInterval;
    }
    // Dragging right moves the lane toward -z.
    const float gap = player._targetPosZ - kLanes[static_cast<size_t>(lane_)];
    if (std::abs(gap) < kLaneTolerance) return;
    const float pixels = std::clamp(gap / (player._horizontalSpeed * engine_.GetTime().FixedDeltaTime()) /
                                        InputController::kDragPerPixel / 4.0f,
                                    -kMaxDragPixels, kMaxDragPixels);
    fingerX_ += pixels;
    ScriptedInputSource& script = engine_.GetInput().Script();
    script.MoveTouch(0, {fingerX_, kFingerY});
    script.MovePointer({fingerX_, kFingerY});
}

void AutoplayBot::Press(bool down) {
    if (down == pressed_) return;
    pressed_ = down;
    ScriptedInputSource& script = engine_.GetInput().Script();
    // As on a phone, the first finger is also the primary pointer: the steering reads the touch,
    // the overlays and hints that wait for a press or a release read the pointer.
    if (down) {
        fingerX_ = kFingerRestX;
        script.BeginTouch(0, {fingerX_, kFingerY});
        script.PressPointer({fingerX_, kFingerY});
    } else {
        script.EndTouch(0);
        script.ReleasePointer();
    }
}

void AutoplayBot::NoteResult(const Player& player) {
    if (result_) return;
    const GameStateMachine* machine = CommonGameplayFacade::_stateMachine(engine_.ActiveScene());
    if (!machine || !machine->WasWin()) return;
    RaceResult r;
    r.seconds = engine_.GetTime().GameTime() - sceneStart_;
    const float x = player.GetTransform().Position().x;
    for (const Ref<Transform>& rival : CommonGameplayFacade::_enemies(engine_.ActiveScene())) {
        const Transform* t = rival.Get();
        if (!t || !t->GetGameObject().ActiveInHierarchy()) continue;
        ++r.riders;
        if (t->Position().x > x) ++r.place;
    }
    result_ = r;
}

namespace {

// The screen centre of an interface element's rectangle (world x and y of an element under a
// canvas are screen pixels).
glm::vec2 ScreenCentre(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return glm::vec2(object.GetTransform().Position());
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    return 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
}

template <class T>
T* ShownButton(Scene& scene) {
    for (T* candidate : scene.FindObjectsOfType<T>())
        if (candidate->IsActiveAndEnabled()) return candidate;
    return nullptr;
}

} // namespace

std::optional<glm::vec2> AutoplayBot::FinishButtonAt(Scene& scene, const GameStateMachine& machine) {
    if (machine.WasWin()) {
        const ClaimRewardOnClick* claim = ShownButton<ClaimRewardOnClick>(scene);
        if (!claim || claim->IsClaimed) return std::nullopt;
        return ScreenCentre(claim->GetGameObject());
    }
    const FinishScreenSceneLoader* retry = ShownButton<FinishScreenSceneLoader>(scene);
    if (!retry || retry->Was) return std::nullopt;
    return ScreenCentre(retry->GetGameObject());
}

bool AutoplayBot::TapFinishButton(const GameStateMachine& machine) {
    Scene& scene = engine_.ActiveScene();
    // Until the win window shows, the finger stays down for the endless nitro.
    const bool shown = machine.WasWin() ? ShownButton<ClaimRewardOnClick>(scene) != nullptr
                                        : ShownButton<FinishScreenSceneLoader>(scene) != nullptr;
    if (!shown) return false;
    const std::optional<glm::vec2> at = FinishButtonAt(scene, machine);
    // Pressed already: the scene is on its way out.
    if (!at) return true;
    const double now = engine_.GetTime().RealTime();
    if (now < nextTapTime_) return true;
    nextTapTime_ = now + kRetapInterval;
    if (pressed_) Press(false);
    Tap(*at);
    return true;
}

void AutoplayBot::Tap(glm::vec2 screenPoint) {
    // The input splits a press and a release queued together over two frames.
    ScriptedInputSource& script = engine_.GetInput().Script();
    script.PressPointer(screenPoint);
    script.ReleasePointer(screenPoint);
}

std::string AutoplayBot::Describe(const RaceResult& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
    return std::string("finished in ") + seconds + " s, " + RacePlaceLabel::PlaceText(result.place) + " of " +
           std::to_string(result.riders);
}

} // namespace vesk::app
