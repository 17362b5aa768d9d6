/*
 * Turns pointer readings into enter, exit, down, drag, up and click calls on interface objects.
 * Feed is the core: it raycasts the canvases of the active scene, updates the hover state, then
 * handles a press, a drag or a release by comparing the reading with the state kept for that
 * pointer id. Handlers are found by walking up from the hit object, and they may destroy objects,
 * so handles are kept and read again between steps. Handlers must not call Feed, because the state
 * and buffers in use are shared.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/Error.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/ActiveSceneSource.h"
#include "platform/scene/Guarded.h"
#include "platform/scene/SceneServices.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandlers.h"

namespace vesk {
namespace {
template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The object, from `from` up through its parents, that handles H; nullptr when none does.
template <class H>
GameObject* FindHandler(GameObject* from) {
    // The search starts at the object itself, so the nearest handler wins. Objects that are
    // inactive or whose handlers are disabled are passed over in favour of a parent.
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
        if (t->GetGameObject().ActiveInHierarchy() && HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Calls `call` on every active and enabled H of `target`, each guarded on its own.
template <class H, class F>
void Send(std::vector<Ref<Component>>& receivers, GameObject* target, const char* event, F&& call) {
    // Receivers are collected first and called afterwards, because a handler may change the
    // component list being walked. The buffer belongs to the caller and is shared between calls; a
    // nested Send on it would spoil the loop, which Feed's routing_ check prevents for handlers
    // that feed readings.
    if (!target || !target->ActiveInHierarchy()) return;
    receivers.clear();
    for (const auto& c : target->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) receivers.emplace_back(c.get());
    // Handlers may switch off or destroy what comes after them.
    for (const Ref<Component>& r : receivers) {
        // Checked again just before the call: if the first of three handlers destroys the second,
        // the second is skipped and the third still runs.
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        CallGuarded(*c, event, [&] { call(*dynamic_cast<H*>(c)); });
    }
    receivers.clear();
}

// Pass a live object: a null would match any handle whose object is gone. Both callers test for
// null first.
bool Holds(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}
} // namespace

EventSystem::EventSystem(const ActiveSceneSource* scenes) : scenes_(scenes) {}

EventSystem::~EventSystem() {
    // Takes the pointer back out of the services, which therefore must outlive an attached event
    // system.
    if (services_) services_->events = nullptr;
}

void EventSystem::Attach(SceneServices& services) {
    // Thrown before anything is changed, so the system already running stays attached. Attaching
    // the same one twice throws as well.
    if (services.events) throw Error("an event system is already running");
    services.events = this;
    services_ = &services;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) const {
    return scenes_ ? Canvas::RaycastAll(scenes_->ActiveScene(), screenPoint) : nullptr;
}

// Feeds a reading on each call even when the mouse is still, so hover follows elements that move,
// appear or vanish under a resting pointer.
void EventSystem::PollInput() {
    if (!input_) return;
    PointerSample s;
    s.pointerId = kMousePointerId;
    s.position = input_->PointerPosition();
    s.pressed = input_->PointerHeld();
    Feed(s);
}

// Adds an entry for an id not seen before. The reference returned is into pointers_, so no entry
// may be added or removed while it is in use.
EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    for (PointerState& s : pointers_)
        if (s.id == pointerId) return s;
    PointerState& s = pointers_.emplace_back();
    s.id = pointerId;
    return s;
}

bool EventSystem::IsPointerOverInterface(int pointerId) const {
    // Raycast now, so that an element that appeared or went away since the reading counts.
    for (const PointerState& s : pointers_)
        if (s.id == pointerId) return Raycast(s.position) != nullptr;
    return false;
}

// Hover is updated before the button is looked at, so an object gets its enter before its down.
// Throws when called from within a handler.
void EventSystem::Feed(const PointerSample& sample) {
    if (routing_) throw Error("a pointer handler cannot feed pointer readings");
    routing_ = true;
    // Clears the flag on every way out, including an exception; otherwise all later readings would
    // be refused.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{routing_};

    // Has to be asked before StateFor, which creates the entry. A pointer first seen at (300, 400)
    // thus gets a delta of 0 rather than a jump from the default position.
    const bool known = std::any_of(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == sample.pointerId; });
    PointerState& state = StateFor(sample.pointerId);
    PointerEventData data;
    data.pointerId = sample.pointerId;
    data.position = sample.position;
    data.delta = known ? sample.position - state.position : glm::vec2(0.0f);
    // While the pointer is held, the button that started the press is reported, whatever the
    // reading says.
    data.button = state.pressed ? state.button : sample.button;
    data.pressPosition = state.pressPosition;
    state.position = sample.position;

    // Handlers may destroy the hit object: it is read back through its handle after each step.
    const Ref<GameObject> hit(Raycast(sample.position));
    data.hitObject = hit.Get();
    UpdateHover(state, hit.Get(), data);

    data.hitObject = hit.Get();
    // Compares the reading with the stored state, so at most one of the three happens per reading.
    // A held pointer that hasn't moved sends nothing, and movement in the reading that presses or
    // releases sends no OnDrag.
    if (sample.pressed && !state.pressed) {
        data.button = sample.button;
        Press(state, hit.Get(), data);
    } else if (sample.pressed && data.delta != glm::vec2(0.0f)) {
        Send<IDragHandler>(receivers_, state.drag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    } else if (!sample.pressed && state.pressed) {
        Release(state, hit.Get(), data);
    }

    // Comes last because erasing the entry ends the life of `state`. The next reading with this id
    // starts afresh.
    if (sample.leaves) {
        data.hitObject = nullptr;
        ExitAll(state, data);
        std::erase_if(pointers_, [&](const PointerState& p) { return p.id == sample.pointerId; });
    }
}

// Hover covers the hit object and all its parents. Moving from button A to button B in the same
// panel sends an exit to A and an enter to B, while the panel, present in both chains, gets
// neither.
void EventSystem::UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& data) {
    chain_.clear();
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) chain_.emplace_back(&t->GetGameObject());
    // Exits first (target first), then enters (target first): the pointer leaves before it arrives.
    for (const Ref<GameObject>& h : state.hovered)
        if (GameObject* go = h.Get(); go && !Holds(chain_, go))
            Send<IPointerExitHandler>(receivers_, go, "OnPointerExit", [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    for (const Ref<GameObject>& c : chain_)
        if (GameObject* go = c.Get(); go && !Holds(state.hovered, go))
            Send<IPointerEnterHandler>(receivers_, go, "OnPointerEnter", [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    // Stored only now, since the enter loop still compares against the old chain.
    state.hovered.assign(chain_.begin(), chain_.end());
    chain_.clear();
}

void EventSystem::ExitAll(PointerState& state, const PointerEventData& data) {
    for (const Ref<GameObject>& h : state.hovered)
        Send<IPointerExitHandler>(receivers_, h.Get(), "OnPointerExit", [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    state.hovered.clear();
}

// The press and the drag are looked up separately, so a button can take the down while a parent
// takes the drag. Both stay fixed until the release, wherever the pointer goes.
void EventSystem::Press(PointerState& state, GameObject* hit, PointerEventData& data) {
    state.pressed = true;
    state.button = data.button;
    state.pressPosition = data.position;
    data.pressPosition = data.position;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler the press belongs to the click handler, so that a click still needs
    // the up over the same object.
    state.press = down ? down : FindHandler<IPointerClickHandler>(hit);
    state.drag = FindHandler<IDragHandler>(hit);
    Send<IPointerDownHandler>(receivers_, down, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

// The up goes to the object that took the press, even if the pointer has moved off it. The stored
// press and drag are cleared before any handler runs, with local handles carrying them on.
void EventSystem::Release(PointerState& state, GameObject* hit, const PointerEventData& data) {
    state.pressed = false;
    const Ref<GameObject> hitRef(hit);
    const Ref<GameObject> press = state.press;
    state.press = nullptr;
    state.drag = nullptr;
    Send<IPointerUpHandler>(receivers_, press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* pressed = press.Get();
    // A click needs the nearest click handler under the pointer to be the very object that took
    // the press. If a child took the down and only its parent handles clicks, no click is sent.
    // The handles are read after OnPointerUp, which may have destroyed either object.
    if (pressed && FindHandler<IPointerClickHandler>(hitRef.Get()) == pressed)
        Send<IPointerClickHandler>(receivers_, pressed, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

} // namespace vesk
