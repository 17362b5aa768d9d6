#pragma once

#include <string>
#include <typeinfo>

namespace vesk {

/// One phase of a level run, pushed into the GameStateMachine. States carry no data; their class
/// is what subscribers and the acceptance rules look at.
class GameState {
public:
    virtual ~GameState() = default;

    /// The short class name ("WinState"), as used in log lines.
    virtual std::string ToString() const;
    /// Whether a state of this class may directly follow one of the same class (false by default).
    virtual bool CanRepeat() const { return false; }
    /// Runs once each time the state is accepted, before its subscribers; nothing by default.
    virtual void Action() {}

    /// True when this state's class is exactly T (a subclass of T does not count).
    template <class T>
    bool Is() const {
        return typeid(*this) == typeid(T);
    }
};

/// The run is on: pushed at start or when the tutorial is confirmed.
class RunningState final : public GameState {};
/// Free for scene designs; nothing in the game pushes it.
class PauseState final : public GameState {};
/// The player lost (the cheat console only).
class LoseState final : public GameState {};
/// The player reached the finish.
class WinState final : public GameState {};
/// The scene is about to be reloaded; nothing may follow it.
class SceneLoading final : public GameState {};
/// Free for scene designs.
class CustomStateA final : public GameState {};
/// Free for scene designs.
class CustomStateB final : public GameState {};
/// Free for scene designs; the one state that may follow itself.
class CustomStateC final : public GameState {
public:
    bool CanRepeat() const override { return true; }
};

} // namespace vesk
