#pragma once

namespace vesk {

class AssetDatabase;
class AudioMixer;
class Haptics;
class Input;
class KeyValueStore;
class Scheduler;
class Time;
class TweenManager;

/// Size of the drawing surface in pixels; headless runs keep the default.
struct ScreenSize {
    int width = 1280;
    int height = 720;
};

/// The engine's services a scene and its components reach, set by the engine when it makes the
/// scene. Non-owning; a pointer is null where the scene was made without an engine (a bare scene
/// in a test), so callers check the ones that may be missing.
struct SceneServices {
    Time* time = nullptr;              ///< the clock
    Scheduler* routines = nullptr;     ///< coroutines started by components
    TweenManager* tweens = nullptr;    ///< running tweens
    Input* input = nullptr;            ///< touches, pointer and keys of this frame
    AudioMixer* audio = nullptr;       ///< the sound mixer
    Haptics* haptics = nullptr;        ///< the vibration device
    AssetDatabase* assets = nullptr;   ///< prefabs, settings and files below the asset folder
    KeyValueStore* store = nullptr;    ///< the open save file; null until one is opened
    ScreenSize screen;                 ///< the window's (or offscreen target's) size in pixels
};

} // namespace vesk
