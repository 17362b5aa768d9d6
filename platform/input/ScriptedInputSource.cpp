/*
 * Queues input events made by code and hands them over at the next Poll. The named helpers build
 * an InputEvent and pass it to Queue, which also remembers the last positions of the pointer and
 * the fingers; releases given without a position read those back. That memory follows the queued
 * events, not what has been polled so far.
 */
#include "platform/input/ScriptedInputSource.h"

#include <algorithm>

namespace vesk {

void ScriptedInputSource::PressPointer(glm::vec2 position) {
    Queue({InputEvent::Kind::PointerDown, 0, position, {}});
}

void ScriptedInputSource::MovePointer(glm::vec2 position) {
    Queue({InputEvent::Kind::PointerMove, 0, position, {}});
}

void ScriptedInputSource::ReleasePointer() { ReleasePointer(pointer_); }

void ScriptedInputSource::ReleasePointer(glm::vec2 position) {
    Queue({InputEvent::Kind::PointerUp, 0, position, {}});
}

void ScriptedInputSource::BeginTouch(int fingerId, glm::vec2 position) {
    Queue({InputEvent::Kind::TouchBegin, fingerId, position, {}});
}

void ScriptedInputSource::MoveTouch(int fingerId, glm::vec2 position) {
    Queue({InputEvent::Kind::TouchMove, fingerId, position, {}});
}

// The position is looked up before Queue runs, because Queue forgets the finger on TouchEnd.
void ScriptedInputSource::EndTouch(int fingerId) { EndTouch(fingerId, LastFingerPosition(fingerId)); }

void ScriptedInputSource::EndTouch(int fingerId, glm::vec2 position) {
    Queue({InputEvent::Kind::TouchEnd, fingerId, position, {}});
}

void ScriptedInputSource::CancelTouch(int fingerId) {
    Queue({InputEvent::Kind::TouchCancel, fingerId, LastFingerPosition(fingerId), {}});
}

void ScriptedInputSource::PressKey(std::string_view name) {
    Queue({InputEvent::Kind::KeyDown, 0, {}, std::string(name)});
}

void ScriptedInputSource::ReleaseKey(std::string_view name) {
    Queue({InputEvent::Kind::KeyUp, 0, {}, std::string(name)});
}

// Events passed in directly update the same memory, so a later ReleasePointer() or EndTouch(id)
// lifts at the place they gave.
void ScriptedInputSource::Queue(InputEvent event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
        pointer_ = event.position;
        break;
    case Kind::TouchBegin:
    case Kind::TouchMove: {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == event.fingerId; });
        if (it == fingers_.end()) fingers_.emplace_back(event.fingerId, event.position);
        else it->second = event.position;
        break;
    }
    case Kind::TouchEnd:
    case Kind::TouchCancel:
        std::erase_if(fingers_, [&](const auto& f) { return f.first == event.fingerId; });
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        break;
    }
    queued_.push_back(std::move(event));
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    // The events are moved out and the queue cleared, so a second Poll adds nothing until more is
    // queued.
    for (InputEvent& e : queued_) out.push_back(std::move(e));
    queued_.clear();
}

glm::vec2 ScriptedInputSource::LastFingerPosition(int fingerId) const {
    for (const auto& [id, position] : fingers_)
        if (id == fingerId) return position;
    // A finger that is not being tracked yields (0, 0). Its end or cancel is still queued, and
    // Input ignores it when it knows no such finger.
    return glm::vec2(0.0f);
}

} // namespace vesk
