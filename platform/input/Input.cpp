/*
 * Turns a stream of input events into a per-frame snapshot of pointer, touches and keys. PollInput
 * drives it: BeginFrame clears the last frame's changes, the source appends to pending_, and Apply
 * takes events from the front until one must wait. What waits stays in pending_ ahead of the next
 * poll's events, so order survives across frames. The getters just read the resulting state, which
 * changes in PollInput alone.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/base/Error.h"
#include "platform/input/ScriptedInputSource.h"

namespace vesk {
namespace {

// Compares without regard to ASCII case, so "left" matches "Left". Bytes outside A..Z must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

Input::Input() : source_(std::make_unique<ScriptedInputSource>()) {
    pending_.reserve(64);
    touches_.reserve(16);
    keys_.reserve(16);
}

Input::~Input() = default;

void Input::SetSource(std::unique_ptr<InputSource> source) {
    if (!source) throw MissingArgumentError("source");
    // Releases of what the old source held come first at the next frame; its unapplied events go.
    pending_.clear();
    // These releases sit at the front of the queue. BeginFrame clears the down flags and the Began
    // phases before they are applied, so none of them has to wait, even for a press made in the
    // current frame.
    if (pointerHeld_) pending_.push_back({InputEvent::Kind::PointerUp, 0, pointerPosition_, {}});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            pending_.push_back({InputEvent::Kind::TouchCancel, t.fingerId, t.position, {}});
    for (const KeyState& k : keys_)
        if (k.held) pending_.push_back({InputEvent::Kind::KeyUp, 0, {}, k.name});
    source_ = std::move(source);
}

ScriptedInputSource& Input::Script() {
    auto* script = dynamic_cast<ScriptedInputSource*>(source_.get());
    if (!script) throw Error("input comes from the window, not from a script");
    return *script;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw Error("touch " + std::to_string(index) + " does not exist (" + std::to_string(TouchCount()) +
                    " fingers on the screen)");
    // The reference points into touches_, which the next PollInput edits; copy the Touch to keep
    // it longer.
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->down;
}

bool Input::GetKey(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->held;
}

bool Input::GetKeyUp(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->up;
}

bool Input::AnyKey() const {
    return pointerHeld_ || std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}

bool Input::AnyKeyDown() const {
    return pointerDown_ || std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down; });
}

void Input::PollInput() {
    BeginFrame();
    source_->Poll(pending_);
    // Stops at the first refused event instead of skipping it, or later events would overtake it.
    // Press, release, press of one key in a single poll takes three frames: the release waits on
    // down, the second press on up.
    size_t applied = 0;
    while (applied < pending_.size() && Apply(pending_[applied])) ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::BeginFrame() {
    pointerDown_ = pointerUp_ = false;
    for (KeyState& k : keys_) k.down = k.up = false;
    // Finished touches go one frame after they ended, so readers had a whole frame to see them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

bool Input::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::PointerDown:
        // A press while held changes nothing but counts as applied. Refusing it would block the
        // queue for good, since the release behind it could not get past.
        if (pointerHeld_) return true;
        if (pointerUp_) return false;
        pointerHeld_ = pointerDown_ = true;
        pointerPosition_ = event.position;
        return true;
    case Kind::PointerMove:
        pointerPosition_ = event.position;
        return true;
    case Kind::PointerUp:
        if (!pointerHeld_) return true;
        if (pointerDown_) return false;
        pointerHeld_ = false;
        pointerUp_ = true;
        pointerPosition_ = event.position;
        return true;
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::TouchCancel:
        return ApplyTouch(event);
    case Kind::KeyDown:
    case Kind::KeyUp:
        return ApplyKey(event);
    }
    return true;
}

bool Input::ApplyTouch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    Touch* t = FindTouch(event.fingerId);
    const bool over = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    switch (event.kind) {
    case Kind::TouchBegin:
        if (over) return false; // the same finger lifted this frame; it comes back next frame
        if (t) break;           // already down: a repeated begin is a move
        touches_.push_back({event.fingerId, event.position, glm::vec2(0.0f), TouchPhase::Began});
        return true;
    case Kind::TouchMove:
        if (!t || over) return true;
        break;
    case Kind::TouchEnd:
    case Kind::TouchCancel:
        if (!t || over) return true;
        // A finger that landed this frame keeps Began for the whole frame, so its end waits until
        // BeginFrame has made it Stationary.
        if (t->phase == TouchPhase::Began) return false;
        t->deltaPosition += event.position - t->position;
        t->position = event.position;
        t->phase = event.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    default:
        return true;
    }
    // Several moves in one frame add up: x going 10, 14, 20 gives a delta of 10. A finger still in
    // Began keeps that phase although its position changes.
    t->deltaPosition += event.position - t->position;
    t->position = event.position;
    if (t->phase == TouchPhase::Stationary && t->deltaPosition != glm::vec2(0.0f)) t->phase = TouchPhase::Moved;
    return true;
}

bool Input::ApplyKey(const InputEvent& event) {
    if (event.key.empty()) return true;
    KeyState& k = KeyFor(event.key);
    if (event.kind == InputEvent::Kind::KeyDown) {
        if (k.held) return true;
        if (k.up) return false;
        k.held = k.down = true;
    } else {
        if (!k.held) return true;
        if (k.down) return false;
        k.held = false;
        k.up = true;
    }
    return true;
}

const Input::KeyState* Input::FindKey(std::string_view name) const {
    for (const KeyState& k : keys_)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

// Adds an entry the first time a key is seen and keeps it afterwards, so keys_ grows with the
// number of distinct names. The reference holds until another key is added.
Input::KeyState& Input::KeyFor(std::string_view name) {
    for (KeyState& k : keys_)
        if (SameName(k.name, name)) return k;
    keys_.push_back({std::string(name)});
    return keys_.back();
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

} // namespace vesk
