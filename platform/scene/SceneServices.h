#pragma once

#include <optional>

#include "platform/math/UiRect.h"

namespace vesk {

class AnalyticsServices;
class AssetDatabase;
class AudioMixer;
class DevConsole;
class EventSystem;
class FontLibrary;
class Haptics;
class Input;
class KeyValueStore;
class PhysicsModule;
class SceneManager;
class Scheduler;
class Time;
class TweenManager;

/// Size of the drawing surface in pixels; headless runs keep the default.
struct ScreenSize {
    int width = 1280;
    int height = 720;
    bool operator==(const ScreenSize&) const = default;
};

/// The engine's services a scene and its components reach, set by the engine when it makes the
/// scene. Non-owning; a pointer is null where the scene was made without an engine (a bare scene
/// in a test). The Get accessors return the service or throw Error naming the missing one.
struct SceneServices {
    Time* time = nullptr;                ///< the clock
    Scheduler* routines = nullptr;       ///< coroutines started by components
    TweenManager* tweens = nullptr;      ///< running tweens
    Input* input = nullptr;              ///< touches, pointer and keys of this frame
    AudioMixer* audio = nullptr;         ///< the sound mixer
    Haptics* haptics = nullptr;          ///< the vibration device
    AssetDatabase* assets = nullptr;     ///< prefabs, settings and files below the asset folder
    KeyValueStore* store = nullptr;      ///< the open save file; null until one is opened
    AnalyticsServices* analytics = nullptr; ///< the outside analytics SDKs (social, attribution, events)
    SceneManager* scenes = nullptr;      ///< the build list and the loaded scene
    PhysicsModule* physics = nullptr;    ///< gravity, layer settings and the scenes' physics worlds; null without one
    EventSystem* events = nullptr;       ///< routes the pointer to the interface; null without one
    DevConsole* console = nullptr;       ///< the developer console's model; null without one
    FontLibrary* fonts = nullptr;        ///< the fonts texts are set in; null in a bare scene
    ScreenSize screen;                   ///< the window's (or offscreen target's) size in pixels
    /// The part of the screen not covered by cut-outs or rounded corners, in pixels from the
    /// bottom-left; none: the whole screen (desktop).
    std::optional<UiRect> safeArea;

    /// The clock; throws Error without one.
    Time& GetTime() const;
    /// The routine scheduler; throws Error without one.
    Scheduler& GetRoutines() const;
    /// The tween manager; throws Error without one.
    TweenManager& GetTweens() const;
    /// This frame's input; throws Error without one.
    Input& GetInput() const;
    /// The sound mixer; throws Error without one.
    AudioMixer& GetAudio() const;
    /// The vibration device; throws Error without one.
    Haptics& GetHaptics() const;
    /// The asset database; throws Error without one.
    AssetDatabase& GetAssets() const;
    /// The open save file; throws Error while none is open.
    KeyValueStore& GetStore() const;
    /// The analytics SDKs; throws Error without them.
    AnalyticsServices& GetAnalytics() const;
    /// The scene manager; throws Error without one.
    SceneManager& GetScenes() const;
    /// The physics module; throws Error without one.
    PhysicsModule& GetPhysics() const;
    /// The interface's event system; throws Error without one.
    EventSystem& GetEvents() const;
    /// The developer console; throws Error without one.
    DevConsole& GetConsole() const;
    /// The font library; throws Error without one.
    FontLibrary& GetFonts() const;
};

} // namespace vesk
