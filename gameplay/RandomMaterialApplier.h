#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Gives the mesh renderer on its object a random material of a list before the first frame,
/// and a new random one each time the F key goes down.
class RandomMaterialApplier : public Component {
public:
    /// Materials to draw from; editor-set, must not be empty.
    std::vector<Material> _materials;

    /// Draws the first material; a missing renderer or an empty list is reported once.
    void Start() override;
    /// Draws again on F.
    void Update() override;

private:
    void Apply();

    Ref<MeshRenderer> renderer_;
};

} // namespace vesk
