#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vesk {

/// Leaves one random direct child of its object switched on before the first frame, every other
/// one switched off.
class RandomChildrenSwitcher : public Component {
public:
    /// The child left on; missing before the first frame or without children.
    Ref<GameObject> ActiveObject;

    /// Switches the children now (a builder with its own random stream calls it); Start then
    /// leaves them. Without children it logs an error.
    void Apply();
    /// Switches the children unless Apply ran.
    void Start() override;

private:
    bool applied_ = false;
};

} // namespace vesk
