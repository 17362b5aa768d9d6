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

    /// Draws the first material now (a builder with its own random stream calls it); Start then
    /// leaves it. A missing renderer or an empty list is reported once.
    void Apply();
    /// Draws the first material unless Apply ran.
    void Start() override;
    /// Draws again on F.
    void Update() override;

private:
    void Draw();

    Ref<MeshRenderer> renderer_;
    bool applied_ = false;
};

} // namespace vesk
