#include "platform/devconsole/DevConsoleModule.h"

#include <exception>

#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/devconsole/DevConsoleOverlay.h"
#include "platform/devconsole/DevConsoleSettings.h"
#include "platform/devconsole/DevConsoleTypes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace vesk {

DevConsoleModule::DevConsoleModule() : DevConsoleModule(DevConsole::Get()) {}

DevConsoleModule::DevConsoleModule(DevConsole& console) : console_(console) {
    RegisterDevConsoleTypes();
    try {
        const RecordType* type = TypeRegistry::Get().Find<DevConsoleSettings>();
        if (auto* settings = dynamic_cast<DevConsoleSettings*>(Engine::Get().Assets().LoadSettings(*type)))
            console_.ApplySettings(*settings);
    } catch (const std::exception& e) {
        Log::Error(std::string("Developer console settings not used: ") + e.what());
    }
}

DevConsoleModule::~DevConsoleModule() { DetachOverlay(); }

void DevConsoleModule::AttachOverlay(Renderer& renderer, SDL_Window* window) {
    DetachOverlay();
    overlay_ = std::make_unique<DevConsoleOverlay>(console_, window);
    renderer_ = &renderer;
    windowed_ = window != nullptr;
    renderer_->SetOverlay([this] { overlay_->Draw(Engine::Get().GetTime().UnscaledDeltaTime()); });
    if (windowed_) ListenToWindowEvents();
}

void DevConsoleModule::DetachOverlay() {
    if (renderer_) renderer_->SetOverlay(nullptr);
    renderer_ = nullptr;
    windowed_ = false;
    // A source that was replaced is gone, and its listeners with it.
    if (listened_ && Engine::Exists() && &Engine::Get().GetInput().Source() == listened_) listened_->RemoveListener(listener_);
    listened_ = nullptr;
    overlay_.reset();
}

bool DevConsoleModule::OverlayWantsInput() const { return overlay_ && overlay_->WantsInput(); }

void DevConsoleModule::ListenToWindowEvents() {
    auto* sdl = dynamic_cast<SdlInputSource*>(&Engine::Get().GetInput().Source());
    if (!sdl || sdl == listened_) return;
    listened_ = sdl;
    listener_ = sdl->AddListener([this](const SDL_Event& e) {
        if (overlay_) overlay_->ProcessEvent(e);
    });
}

void DevConsoleModule::Render() {
    Engine& engine = Engine::Get();
    // The window's input source may be plugged in after the overlay.
    if (windowed_) ListenToWindowEvents();
    if (engine.GetInput().GetKeyDown(console_.ToggleKey())) console_.Toggle();
    int drawCalls = 0;
    if (drawCalls_) drawCalls = drawCalls_();
    else if (const Renderer* current = Renderer::Current()) drawCalls = current->DrawCalls();
    console_.RecordFrame(engine.GetTime().UnscaledDeltaTime(), drawCalls);
}

} // namespace vesk
