#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Object.h"
#include "platform/scene/EngineModule.h"

namespace vesk {

class Engine;
class GameStateMachine;
class Player;
class ProceduralTrack;
class Scene;

namespace app {

/// How the player finished a race.
struct RaceResult {
    double seconds = 0.0; ///< game seconds from the scene's start to the win
    int place = 1;        ///< 1 for the leader
    int riders = 1;       ///< the player and its rivals still racing
};

/// Plays for the player when nobody else does (headless runs, the ride tests). It taps the
/// tap-to-start overlay away, holds the finger on the ground, lets go shortly before each crest so
/// that the rider flies off it, presses again on the way down to land, and every few seconds drags
/// toward the next lane of a fixed round. At the finish it taps the window's button once the
/// window shows: the claim in the win window, the retry in the lose window. It feeds the engine's
/// scripted input source and draws no random numbers, so its game is the same on every run. It
/// also notes the result when the win is pushed.
class AutoplayBot final : public EngineModule {
public:
    /// Seconds of riding ahead within which a crest makes the finger let go.
    static constexpr float kReleaseLead = 0.45f;
    /// Height above the track (metres) below which a falling rider presses to land.
    static constexpr float kLandingHeight = 3.0f;
    /// Game seconds between two lane changes.
    static constexpr float kLaneInterval = 3.5f;
    /// Seconds ahead of the rider at which the track under a flight is judged.
    static constexpr float kLandingLook = 0.3f;
    /// Real seconds between two taps on a finish window's button that did not take.
    static constexpr float kRetapInterval = 1.0f;
    /// Fall (rise over run, positive) from which a face counts as good to land on.
    static constexpr float kSteepFace = 0.25f;
    /// Change of slope (rise over run) over the lead distance that marks a crest ahead.
    static constexpr float kCrestBend = 0.06f;

    /// Made by the engine (`engine.AddModule<AutoplayBot>(engine)`); its input is read by the frame
    /// after it is fed. Raises Error when the engine's input does not come from the scripted source.
    explicit AutoplayBot(Engine& engine);
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void PollInput() override;
    void SceneUnloading(Scene& scene) override;

    /// The result of the race, once the win has been pushed in the running scene.
    const std::optional<RaceResult>& Result() const { return result_; }
    /// "finished in 31.25 s, 2nd of 5".
    static std::string Describe(const RaceResult& result);
    /// Whether the bot's finger is down for `player` on `track` now; `won`: the win has been pushed.
    static bool WantsPress(const Player& player, const ProceduralTrack& track, bool won);
    /// Screen point (pixels, origin bottom left) of the finish window's button that shows and has
    /// not been pressed yet: the claim after a win, the retry after a loss. Empty while none shows.
    static std::optional<glm::vec2> FinishButtonAt(Scene& scene, const GameStateMachine& machine);

private:
    void Steer(const Player& player);
    void Press(bool down);
    void NoteResult(const Player& player);
    // Taps the button of the finish window that is showing; false while none shows.
    bool TapFinishButton(const GameStateMachine& machine);
    void Tap(glm::vec2 screenPoint);

    Engine& engine_;
    Ref<ProceduralTrack> track_;
    bool pressed_ = false;
    float fingerX_ = 0.0f;
    int lane_ = 0;
    double nextLaneTime_ = 0.0;
    double sceneStart_ = 0.0;
    double nextTapTime_ = 0.0; // real time before which no finish button is tapped again
    std::optional<RaceResult> result_;
};

} // namespace app
} // namespace vesk
