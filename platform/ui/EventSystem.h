#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Object.h"
#include "platform/scene/EngineModule.h"
#include "platform/ui/PointerEventData.h"

namespace vesk {

class Component;
class GameObject;
class Input;
class ActiveSceneSource;

/// Routes pointers to the interface: each reading is raycast against the enabled canvases (the
/// topmost raycast target wins: higher canvas sort order, then later in the hierarchy), and
/// pointer down, up, click, enter, exit and drag go to the handlers (PointerHandlers.h) of what
/// is hit. A click is a down and an up over the same handler. Inactive objects and disabled
/// components neither take hits nor receive events; a graphic with raycastTarget off lets the
/// pointer through to what lies beneath.
///
/// Readings come from `Feed` (tests, scripted sources) or, once per frame, from an attached
/// `Input`: its primary pointer (the mouse, or the first finger) as kMousePointerId. The engine
/// makes it (`engine.AddModule<EventSystem>(&engine.Scenes())`) after its Input module, so that it
/// reads the frame's fresh state; its scenes reach it as `Services().events`, one an engine. A
/// handler that throws is logged with its component and object and the others still run.
class EventSystem final : public EngineModule {
public:
    /// Raycasts the canvases of the active scene of `scenes` (see SetScenes).
    explicit EventSystem(const ActiveSceneSource* scenes = nullptr);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Becomes the engine's event system; raises Error when the engine already has one.
    void Attach(SceneServices& services) override;

    /// Reads the primary pointer of `input` at every frame's input step; nullptr stops reading.
    /// The input must outlive the attachment.
    void SetInput(const Input* input) { input_ = input; }
    /// Where the active scene is found, which must outlive the attachment; nullptr: nothing is hit.
    void SetScenes(const ActiveSceneSource* scenes) { scenes_ = scenes; }
    void PollInput() override;

    /// Routes one reading of a pointer at once. Handlers must not feed readings themselves.
    void Feed(const PointerSample& sample);
    /// Whether the pointer's last reading was over a raycast target (any interface element that
    /// takes the pointer, with or without handlers). False for a pointer never seen or gone.
    bool IsPointerOverInterface(int pointerId = kMousePointerId) const;
    /// The topmost raycast target at a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPoint) const;

private:
    struct PointerState {
        int id = kMousePointerId;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        bool pressed = false;
        PointerButton button = PointerButton::Left;
        bool overInterface = false;
        std::vector<Ref<GameObject>> hovered; // received enter, target first
        Ref<GameObject> press;                // received down (or would have received the click)
        Ref<GameObject> drag;                 // its drag handler
    };

    PointerState& StateFor(int pointerId);
    void UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& data);
    void ExitAll(PointerState& state, const PointerEventData& data);
    void Press(PointerState& state, GameObject* hit, PointerEventData& data);
    void Release(PointerState& state, GameObject* hit, const PointerEventData& data);

    const Input* input_ = nullptr;
    const ActiveSceneSource* scenes_;
    SceneServices* services_ = nullptr; // the engine's, once attached
    std::vector<PointerState> pointers_;
    std::vector<Ref<GameObject>> chain_; // scratch: the new hover chain
    std::vector<Ref<Component>> receivers_; // scratch: components an event goes to
    bool routing_ = false;
};

} // namespace vesk
