#include "platform/ui/WorldAnchor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneServices.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace vesk {
namespace {
// Screen pixels left between stacked elements: it also absorbs the rounding of a lift and the
// bounds of a canvas turned by less than it corrects.
constexpr float kStackGap = 2.0f;
} // namespace

/// The overlap-avoiding anchors of one scene (a scene context), placed together once a frame.
class WorldAnchorGroup {
public:
    std::vector<WorldAnchor*> members;

    /// Places every member, unless it was done this frame already (`frame` below 0: always).
    void PlaceAll(int64_t frame);

private:
    struct Entry {
        WorldAnchor* anchor;
        UiRect rect; // screen pixels at the element's own point
    };

    int64_t placedFrame_ = -1;
    // Kept between frames so that placing allocates nothing once warm.
    std::vector<Entry> entries_;
    std::vector<UiRect> placed_;
};

void WorldAnchorGroup::PlaceAll(int64_t frame) {
    if (frame >= 0 && frame == placedFrame_) return;
    placedFrame_ = frame;
    entries_.clear();
    for (WorldAnchor* a : members)
        if (a->PlaceAtPoint()) entries_.push_back({a, a->GetComponent<RectTransform>()->ScreenRect()});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) {
        const WorldAnchor& a = *x.anchor;
        const WorldAnchor& b = *y.anchor;
        if (a._priority != b._priority) return a._priority > b._priority;
        // The one lifted last frame gives way again, so that a pair keeps its stacking.
        if ((a.lift_ > 0) != (b.lift_ > 0)) return b.lift_ > 0;
        if (x.rect.y != y.rect.y) return x.rect.y < y.rect.y;
        if (a.screenPoint_.z != b.screenPoint_.z) return a.screenPoint_.z < b.screenPoint_.z;
        return x.rect.x < y.rect.x;
    });
    placed_.clear();
    for (const Entry& e : entries_) {
        WorldAnchor& a = *e.anchor;
        UiRect r = e.rect;
        // Each step moves the rect above one it meets; it never meets that one again, so this
        // ends within one step per placed rect.
        for (bool moved = true; moved;) {
            moved = false;
            for (const UiRect& p : placed_)
                if (!r.Intersect(p).IsEmpty()) {
                    r.y = p.YMax() + kStackGap;
                    moved = true;
                }
        }
        Transform& own = a.GetTransform();
        const float unit = own.Parent() ? own.Parent()->LossyScale().y : 1.0f;
        const float lift = unit > 0.0f ? (r.y - e.rect.y) / unit : 0.0f;
        if (lift > std::max(a._maxLift, 0.0f)) {
            a.ShowGraphics(false, a.fade_);
            // Still counts as lifted, so that it gives way first when it comes back.
            a.lift_ = lift;
            continue;
        }
        if (lift > 0.0f) own.SetLocalPosition(own.LocalPosition() + glm::vec3(0.0f, lift, 0.0f));
        a.lift_ = lift;
        a.ShowGraphics(true, a.DistanceFade());
        placed_.push_back(r);
    }
}

void WorldAnchor::OnEnable() {
    if (!_avoidOverlap) return;
    GetGameObject().GetScene().Context<WorldAnchorGroup>().members.push_back(this);
    joined_ = true;
}

WorldAnchor::~WorldAnchor() { OnDisable(); }

void WorldAnchor::OnDisable() {
    if (!joined_) return;
    if (WorldAnchorGroup* group = GetGameObject().GetScene().FindContext<WorldAnchorGroup>()) std::erase(group->members, this);
    joined_ = false;
}

void WorldAnchor::LateUpdate() {
    if (!joined_) {
        if (PlaceAtPoint()) ShowGraphics(true, DistanceFade());
        return;
    }
    const Scene& scene = GetGameObject().GetScene();
    const Time* time = scene.Services().time;
    scene.FindContext<WorldAnchorGroup>()->PlaceAll(time ? time->FrameCount() : -1);
}

bool WorldAnchor::PlaceAtPoint() {
    // The camera is looked up by name only when the cached one is gone.
    if (!camera_) camera_ = Camera::Main(GetGameObject().GetScene());
    const Transform* target = _target.Get();
    const Camera* camera = camera_.Get();
    RectTransform* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    const glm::vec3 screen = target && camera ? camera->WorldToScreenPoint(target->Position() + _worldOffset) : glm::vec3(0.0f);
    if (!parent || !(screen.z > 0.0f) || (_maxDistance > 0.0f && screen.z > _maxDistance)) {
        lift_ = 0.0f;
        ShowGraphics(false, fade_);
        return false;
    }
    screenPoint_ = screen;
    // A canvas under the moving target follows the screen only in its own late update, which may
    // come after this one.
    if (!canvas_) canvas_ = rect->GetCanvas();
    if (Canvas* canvas = canvas_.Get()) canvas->FollowScreen();
    // A move through the Transform is taken in by the layout as the new anchored position.
    Transform& own = GetTransform();
    own.SetLocalPosition({parent->ScreenToLocal(glm::vec2(screen)), own.LocalPosition().z});
    return true;
}

float WorldAnchor::DistanceFade() const {
    if (!(_fadeStart > 0.0f) || !(_maxDistance > _fadeStart)) return 1.0f;
    return std::clamp((_maxDistance - screenPoint_.z) / (_maxDistance - _fadeStart), 0.0f, 1.0f);
}

void WorldAnchor::ShowGraphics(bool visible, float fade) {
    if (visible == visible_ && fade == fade_) return;
    visible_ = visible;
    fade_ = fade;
    for (const auto& c : GetGameObject().Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            g->SetEnabled(visible);
            g->fade = fade;
        }
}

} // namespace vesk
