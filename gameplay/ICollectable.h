#pragma once

namespace vesk {

class GameObject;

/// Something a picker can pick up once on contact.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    /// It has been picked (and is waiting for its removal, if any).
    virtual bool IsPicked() const = 0;
    /// Picks it for `owner`, the picking object. Raises "Already picked!" the second time.
    virtual void Pick(GameObject& owner) = 0;
};

} // namespace vesk
