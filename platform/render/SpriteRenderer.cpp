/*
 * Lists a sprite for drawing while switched on and computes its quad's matrix.
 */
#include "platform/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace vesk {

glm::mat4 SpriteRenderer::ModelMatrix() const {
    // Size applies before the object's transform, along its local axes.
    return glm::scale(GetTransform().LocalToWorld(), glm::vec3(size, 1.0f));
}

SpriteRenderer::~SpriteRenderer() { LeaveRenderWorld(*this); }

void SpriteRenderer::OnEnable() { JoinRenderWorld(*this); }

void SpriteRenderer::OnDisable() { LeaveRenderWorld(*this); }

} // namespace vesk
