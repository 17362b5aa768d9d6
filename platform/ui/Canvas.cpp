#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiScreen.h"

namespace vesk {
namespace {
uint64_t g_nextSerial = 1;
std::vector<Canvas*> g_raycastScratch;

// A canvas deeper in the tree draws and takes events on its own.
bool IsNestedCanvas(const GameObject& go, const Canvas& owner) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && c != &owner;
}

const RectMask* ActiveMask(const GameObject& go) {
    const RectMask* m = go.GetComponent<RectMask>();
    return m && m->IsActiveAndEnabled() ? m : nullptr;
}

void PopulateNode(GameObject& go, const Canvas& owner, UiDrawContext ctx) {
    if (!go.ActiveInHierarchy() || IsNestedCanvas(go, owner)) return;
    if (ActiveMask(go))
        if (const RectTransform* rt = go.GetComponent<RectTransform>()) ctx.clip = ctx.clip.Intersect(rt->ScreenRect());
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) g->Populate(ctx);
    for (Transform* child : go.GetTransform().Children()) PopulateNode(child->GetGameObject(), owner, ctx);
}

GameObject* RaycastNode(GameObject& go, const Canvas& owner, glm::vec2 p) {
    if (!go.ActiveInHierarchy() || IsNestedCanvas(go, owner)) return nullptr;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (ActiveMask(go) && rt && !rt->ContainsScreenPoint(p)) return nullptr;
    // Topmost first: later children draw over earlier ones and over their parent.
    const auto& children = go.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = RaycastNode((*it)->GetGameObject(), owner, p)) return hit;
    if (!rt || !rt->ContainsScreenPoint(p)) return nullptr;
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled() && g->raycastTarget) return &go;
    return nullptr;
}
} // namespace

Canvas::Canvas() : serial_(g_nextSerial++) {}

Canvas::~Canvas() { LeaveRenderWorld(*this); }

float Canvas::ScaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const glm::vec2 screen = UiScreen::Size(GetGameObject().GetScene());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const { return UiScreen::Size(GetGameObject().GetScene()) / ScaleFactor(); }

void Canvas::Awake() {
    RectTransform& rt = RectTransform::Of(GetGameObject());
    rt.canvas_ = this;
    UpdateLayout();
}

void Canvas::OnEnable() {
    JoinRenderWorld(*this);
    UpdateLayout();
}

void Canvas::Start() {
    const std::string where = "Canvas on '" + Name() + "': ";
    if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize && (referenceResolution.x <= 0 || referenceResolution.y <= 0)) {
        Log::Warning(where + "referenceResolution must be above 0 in both axes; using a scale of 1");
        uiScaleMode = CanvasScaleMode::ConstantPixelSize;
        scaleFactor = 1.0f;
    }
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize && scaleFactor <= 0) {
        Log::Warning(where + "scaleFactor must be above 0; using 1");
        scaleFactor = 1.0f;
    }
    if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1) {
        Log::Warning(where + "matchWidthOrHeight must be within 0..1; clamped");
        matchWidthOrHeight = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    }
}

void Canvas::OnDisable() { LeaveRenderWorld(*this); }

void Canvas::LateUpdate() { UpdateLayout(); }

void Canvas::UpdateLayout() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    FollowScreen();
    rt->pivot_ = glm::vec2(0.5f);
    RectTransform::LayChildren(GetTransform(), {Size(), rt->pivot_});
}

void Canvas::FollowScreen() {
    const float scale = ScaleFactor();
    const glm::vec2 screen = UiScreen::Size(GetGameObject().GetScene());
    Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    const glm::vec3 centre(screen * 0.5f, position.z);
    if (position != centre) t.SetPosition(centre);
    // The screen is never turned, also for a canvas hanging under a turning object (a label over a rider).
    if (std::abs(t.Rotation().w) < 1.0f - 1e-6f) t.SetRotation(glm::quat(1, 0, 0, 0));
    // The world scale is the canvas scale, also for a canvas hanging under scaled objects.
    glm::vec3 localScale(scale);
    if (const Transform* parent = t.Parent()) {
        const glm::vec3 outer = parent->LossyScale();
        for (int i = 0; i < 3; ++i)
            if (outer[i] != 0) localScale[i] /= outer[i];
    }
    if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
}

void Canvas::Populate(UiDrawList& list, GlyphAtlas& atlas) {
    const glm::vec2 screen = UiScreen::Size(GetGameObject().GetScene());
    PopulateNode(GetGameObject(), *this, UiDrawContext{list, atlas, UiRect(0, 0, screen.x, screen.y), ScaleFactor()});
}

GameObject* Canvas::Raycast(glm::vec2 screenPoint) const {
    return RaycastNode(GetGameObject(), *this, screenPoint);
}

void Canvas::Ordered(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    if (const RenderWorld* world = RenderWorld::Find(scene)) {
        const std::vector<Canvas*>& enabled = world->Enabled<Canvas>();
        out.assign(enabled.begin(), enabled.end());
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
    });
}

GameObject* Canvas::RaycastAll(const Scene& scene, glm::vec2 screenPoint) {
    Ordered(scene, g_raycastScratch);
    for (auto it = g_raycastScratch.rbegin(); it != g_raycastScratch.rend(); ++it)
        if (GameObject* hit = (*it)->Raycast(screenPoint)) return hit;
    return nullptr;
}

} // namespace vesk
