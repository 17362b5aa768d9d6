#include "platform/ui/WorldAnchor.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace vesk {

void WorldAnchor::LateUpdate() {
    // The camera is looked up by name only when the cached one is gone.
    if (!camera_) camera_ = Camera::Main(GetGameObject().GetScene());
    const Transform* target = _target.Get();
    const Camera* camera = camera_.Get();
    RectTransform* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!target || !camera || !parent) {
        ShowGraphics(false);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(target->Position() + _worldOffset);
    if (!(screen.z > 0.0f) || (_maxDistance > 0.0f && screen.z > _maxDistance)) {
        ShowGraphics(false);
        return;
    }
    // A move through the Transform is taken in by the layout as the new anchored position.
    Transform& own = GetTransform();
    own.SetLocalPosition({parent->ScreenToLocal(glm::vec2(screen)), own.LocalPosition().z});
    ShowGraphics(true);
}

void WorldAnchor::ShowGraphics(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    for (const auto& c : GetGameObject().Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->SetEnabled(visible);
}

} // namespace vesk
