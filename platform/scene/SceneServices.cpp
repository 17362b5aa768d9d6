/*
 * Turns the nullable service pointers of SceneServices into references, so a caller gets either a
 * service or an Error that names what is absent. Each accessor hands its pointer and a label to
 * one of two checks, whose messages tell a scene made without an engine from a module the program
 * did not add. The save store has its own check and message.
 */
#include "platform/scene/SceneServices.h"

#include <string>

#include "platform/base/Error.h"

namespace vesk {
namespace {

// `what` completes the message: a null clock gives "no clock: the scene was made without an
// engine".
template <class T>
T& Need(T* service, const char* what) {
    if (!service) throw Error(std::string("no ") + what + ": the scene was made without an engine");
    return *service;
}

// A module the engine has only when the program adds it.
template <class T>
T& NeedModule(T* module, const char* what, const char* type) {
    if (!module) throw Error(std::string("no ") + what + " is running: add a " + type + " to the engine");
    return *module;
}

} // namespace

Time& SceneServices::GetTime() const { return Need(time, "clock"); }
Scheduler& SceneServices::GetRoutines() const { return Need(routines, "routine scheduler"); }
TweenManager& SceneServices::GetTweens() const { return Need(tweens, "tween manager"); }
Input& SceneServices::GetInput() const { return Need(input, "input"); }
AudioMixer& SceneServices::GetAudio() const { return Need(audio, "sound mixer"); }
Haptics& SceneServices::GetHaptics() const { return Need(haptics, "haptics device"); }
AssetDatabase& SceneServices::GetAssets() const { return Need(assets, "asset database"); }
AnalyticsServices& SceneServices::GetAnalytics() const { return Need(analytics, "analytics SDKs"); }
SceneManager& SceneServices::GetScenes() const { return Need(scenes, "scene manager"); }
FontLibrary& SceneServices::GetFonts() const { return Need(fonts, "font library"); }
PhysicsModule& SceneServices::GetPhysics() const { return NeedModule(physics, "physics module", "PhysicsModule"); }
EventSystem& SceneServices::GetEvents() const { return NeedModule(events, "event system", "EventSystem"); }
// The last argument is the class to add to the engine, here DevConsoleModule, not the DevConsole
// returned.
DevConsole& SceneServices::GetConsole() const { return NeedModule(console, "developer console", "DevConsoleModule"); }

KeyValueStore& SceneServices::GetStore() const {
    // The engine opens the store later than it makes its scenes, so a missing one is not a bare scene.
    if (!store) throw Error("no save store is open");
    return *store;
}

} // namespace vesk
