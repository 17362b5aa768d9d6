/*
 * Ties a console model to an engine: settings go in once at construction, Attach publishes the
 * console through the shared services, and Render feeds it the toggle key and the frame's figures.
 * AttachOverlay adds the drawn half, a renderer callback plus a listener on the SDL input source.
 * Both capture this module, so DetachOverlay, which the destructor runs too, unhooks them before
 * the panel is destroyed.
 */
#include "platform/devconsole/DevConsoleModule.h"

#include <exception>

#include "platform/base/Error.h"
#include "platform/data/AssetDatabase.h"
#include "platform/devconsole/DevConsole.h"
#ifndef VESK_WEB
#include "platform/devconsole/DevConsoleOverlay.h"
#endif
#include "platform/devconsole/DevConsoleSettings.h"
#include "platform/devconsole/DevConsoleTypes.h"
#include "platform/display/Renderer.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace vesk {

// The header declares owned_ before console_, so the new console exists by the time the reference
// binds to it.
DevConsoleModule::DevConsoleModule(const SceneServices& services)
    : services_(services), owned_(std::make_unique<DevConsole>()), console_(*owned_) {
    ApplySettingsFile();
}

DevConsoleModule::DevConsoleModule(const SceneServices& services, DevConsole& console)
    : services_(services), console_(console) {
    ApplySettingsFile();
}

void DevConsoleModule::ApplySettingsFile() {
    // Must come before Find, which has no type to return until the settings are registered.
    RegisterDevConsoleTypes();
    try {
        const RecordType* type = TypeRegistry::Get().Find<DevConsoleSettings>();
        Asset* loaded = services_.assets ? services_.assets->LoadSettings(*type) : nullptr;
        // With no asset database the pointer is null, the cast gives null too, and the console
        // keeps its defaults.
        if (auto* settings = dynamic_cast<DevConsoleSettings*>(loaded))
            console_.ApplySettings(*settings);
    } catch (const std::exception& e) {
        Log::Error(std::string("Developer console settings not used: ") + e.what());
    }
}

DevConsoleModule::~DevConsoleModule() {
    DetachOverlay();
    // Services outlive the module, so they must not keep a pointer to a console that may go with
    // it.
    if (attached_) attached_->console = nullptr;
}

void DevConsoleModule::Attach(SceneServices& services) {
    if (services.console) throw Error("a developer console is already running");
    services.console = &console_;
    attached_ = &services;
}

#ifdef VESK_WEB
void DevConsoleModule::AttachOverlay(Renderer&, SDL_Window*) {
    throw Error("the developer console has no panel in the web build");
}

void DevConsoleModule::DetachOverlay() {}

bool DevConsoleModule::OverlayWantsInput() const { return false; }

void DevConsoleModule::ListenToWindowEvents() {}
#else
void DevConsoleModule::AttachOverlay(Renderer& renderer, SDL_Window* window) {
    DetachOverlay();
    // If this throws, renderer_ is still null and no callback is set, so nothing needs undoing.
    overlay_ = std::make_unique<DevConsoleOverlay>(console_, window);
    renderer_ = &renderer;
    windowed_ = window != nullptr;
    renderer_->SetOverlay([this] { overlay_->Draw(services_.time->UnscaledDeltaTime(), services_.screen); });
    if (windowed_) ListenToWindowEvents();
}

void DevConsoleModule::DetachOverlay() {
    // The callback dereferences overlay_, so it goes before the panel does.
    if (renderer_) renderer_->SetOverlay(nullptr);
    renderer_ = nullptr;
    windowed_ = false;
    // A source that was replaced is gone, and its listeners with it.
    if (listened_ && services_.input && &services_.input->Source() == listened_) listened_->RemoveListener(listener_);
    listened_ = nullptr;
    overlay_.reset();
}

bool DevConsoleModule::OverlayWantsInput() const { return overlay_ && overlay_->WantsInput(); }

void DevConsoleModule::ListenToWindowEvents() {
    if (!services_.input) return;
    auto* sdl = dynamic_cast<SdlInputSource*>(&services_.input->Source());
    // Render calls this every frame in a windowed run; a source already listened to is left alone,
    // so events are not delivered twice.
    if (!sdl || sdl == listened_) return;
    listened_ = sdl;
    listener_ = sdl->AddListener([this](const SDL_Event& e) {
        if (overlay_) overlay_->ProcessEvent(e);
    });
}
#endif

void DevConsoleModule::Render() {
    // The window's input source may be plugged in after the overlay.
    if (windowed_) ListenToWindowEvents();
    if (services_.input && services_.input->GetKeyDown(console_.ToggleKey())) console_.Toggle();
    int drawCalls = 0;
    // A source set by the caller wins over the renderer's count; with neither, 0 is recorded.
    if (drawCalls_) drawCalls = drawCalls_();
    else if (renderer_) drawCalls = renderer_->DrawCalls();
    console_.RecordFrame(services_.time ? services_.time->UnscaledDeltaTime() : 0.0f, drawCalls);
}

} // namespace vesk
