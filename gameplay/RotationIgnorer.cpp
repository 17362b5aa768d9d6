/*
 * Detaches the object at start and then copies the former parent's position each update, plus a
 * fixed offset.
 */
#include "gameplay/RotationIgnorer.h"

#include "platform/log/Log.h"

namespace vesk {

void RotationIgnorer::Start() {
    Transform& self = GetTransform();
    // Must be read before the parent is left, since a root object's local position is its world
    // position.
    _originalSwift = self.LocalPosition();
    _target = self.Parent();
    if (!_target) {
        Log::Error("RotationIgnorer on '" + Name() + "' has no parent to follow");
        return;
    }
    self.SetParent(nullptr, true);
}

void RotationIgnorer::Update() {
    if (const Transform* parent = _target.Get()) GetTransform().SetPosition(parent->Position() + _originalSwift);
}

} // namespace vesk
