/*
 * Lays out, draws and hit-tests a tree of interface elements fitted to the screen. A flat node
 * list, rebuilt when the tree's structure changes, feeds both the layout and the raycast; drawing
 * walks the live hierarchy instead. Change stamps tell the layout which elements to redo and tell
 * the raycast whether its last answer still holds. UpdateLayout must have run before Populate or
 * Raycast can see current positions. Across canvases, one ordering by sortingOrder and creation
 * serial decides who is on top, and the pointer goes through it backwards.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/ChangeStamp.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiScreen.h"

namespace vesk {
namespace {
uint64_t g_nextSerial = 1;
// Kept between RaycastAll calls to reuse its memory. Ordered refills it each time, and the
// pointers left in it afterwards may be stale, so nothing may read it between calls.
std::vector<Canvas*> g_raycastScratch;

// A canvas deeper in the tree draws and takes events on its own.
bool IsNestedCanvas(const GameObject& go, const Canvas& owner) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && c != &owner;
}

// A disabled mask counts as no mask, the same rule RaycastTree applies, so what is clipped away on
// screen is also out of the pointer's reach.
const RectMask* ActiveMask(const GameObject& go) {
    const RectMask* m = go.GetComponent<RectMask>();
    return m && m->IsActiveAndEnabled() ? m : nullptr;
}

// Emits an object's own graphics before those of its children, so children end up on top. An
// inactive object cuts off its whole subtree, while a disabled graphic hides just itself. The
// context is passed by value: a clip narrowed here reaches the descendants but not the siblings.
void PopulateNode(GameObject& go, const Canvas& owner, UiDrawContext ctx) {
    if (!go.ActiveInHierarchy() || IsNestedCanvas(go, owner)) return;
    // Narrowed before the graphics below are emitted, so a mask also clips its own object. Nested
    // masks intersect: one spanning x 100 to 300 around one spanning 200 to 500 leaves 200 to 300.
    if (ActiveMask(go))
        if (const RectTransform* rt = go.GetComponent<RectTransform>()) ctx.clip = ctx.clip.Intersect(rt->ScreenRect());
    for (const auto& c : go.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) g->Populate(ctx);
    for (Transform* child : go.GetTransform().Children()) PopulateNode(child->GetGameObject(), owner, ctx);
}

} // namespace

Canvas::Canvas() : serial_(g_nextSerial++) {}

// Covers a canvas destroyed without OnDisable having run; the render world holds plain pointers
// and would otherwise keep a dangling one.
Canvas::~Canvas() { LeaveRenderWorld(*this); }

float Canvas::ScaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const glm::vec2 screen = UiScreen::Size(GetGameObject().GetScene());
    // The logarithms below need ratios above 0, and Size() divides by the result, so unusable
    // sizes give a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With a 1080x1920 reference on a 2160x1920 screen the logs are 1 and 0: match 0 gives 2,
    // match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41. A plain average of the ratios would
    // give 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const { return UiScreen::Size(GetGameObject().GetScene()) / ScaleFactor(); }

// Setting canvas_ marks the rect as driven by this canvas: an outer canvas then stops listing and
// laying out what lies beneath it, and Raycast takes its size from here. It has to be set before
// the first layout.
void Canvas::Awake() {
    RectTransform& rt = RectTransform::Of(GetGameObject());
    rt.canvas_ = this;
    rt.MarkChanged();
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
        // Without this the switch of mode would bring in whatever scaleFactor held, not the 1 just
        // reported. It also keeps the next check from warning a second time.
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

// The order matters: the node list must be current before nodes_[0] is read, and the canvas must
// sit on the screen before its elements are placed relative to it.
void Canvas::UpdateLayout() {
    SyncTree();
    RectTransform* rt = nodes_[0].rect;
    if (!rt) return;
    FollowScreen();
    // FollowScreen puts the Transform at the screen's centre, so the rect covers the screen only
    // with a centred pivot.
    if (rt->pivot_ != glm::vec2(0.5f)) {
        rt->pivot_ = glm::vec2(0.5f);
        rt->MarkChanged();
    }
    const glm::vec2 size = Size();
    // Laying out an unchanged element again would write nothing: after a change of the tree or of
    // its size every element is laid out, else those moved or edited and the ones beneath edits.
    const bool all = !laidOut_ || size != laidSize_ || GetTransform().TreeStamp() > laidStamp_ || rt->Stamp() > laidStamp_;
    LayTree(0, size, rt->pivot_, all);
    laidOut_ = true;
    laidSize_ = size;
    // Taken after the layout's own writes, so that they don't count as changes the next time.
    laidStamp_ = ChangeStamp::Now();
}

// Must run before nodes_ or graphics_ is read, because both hold plain pointers into the tree. It
// is const, working on mutable members, so that Raycast can call it too.
void Canvas::SyncTree() const {
    if (treeBuilt_ && GetTransform().TreeStamp() <= treeStamp_) return;
    nodes_.clear();
    graphics_.clear();
    AddNode(GetGameObject());
    treeBuilt_ = true;
    treeStamp_ = ChangeStamp::Now();
}

// Appends the object and then its subtree, so nodes_[0] is the canvas's own object. For a root
// with children A (holding A1) and B the list is root, B, A, A1 with ends 4, 2, 4, 4. Disabled
// graphics are listed too; whether they are enabled is checked at raycast time.
void Canvas::AddNode(GameObject& go) const {
    const auto index = static_cast<uint32_t>(nodes_.size());
    RectTransform* rt = go.GetComponent<RectTransform>();
    const Canvas* canvas = go.GetComponent<Canvas>();
    const bool nested = canvas && canvas != this;
    const auto graphicsBegin = static_cast<uint32_t>(graphics_.size());
    for (const auto& c : go.Components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get())) graphics_.push_back(g);
    nodes_.push_back({&go, &go.GetTransform(), rt, go.GetComponent<RectMask>(), nested, 0, graphicsBegin,
                      static_cast<uint32_t>(graphics_.size())});
    // A canvas further down lays out and raycasts its own tree.
    if (!(nested && rt && rt->canvas_)) {
        const auto& children = go.GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) AddNode((*it)->GetGameObject());
    }
    // Written through the index, since the recursion may have reallocated nodes_ and a reference
    // taken earlier would dangle.
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

bool Canvas::TreeChangedSince(uint64_t stamp) const {
    for (const Node& n : nodes_)
        if (n.transform->Stamp() > stamp || (n.rect && n.rect->Stamp() > stamp)) return true;
    return false;
}

// Jumps from one child to the next through `end`, skipping the subtrees between them. An object
// without a rect passes its parent's size on with a centred pivot; RaycastTree does the same, so
// both work with equal frames.
void Canvas::LayTree(uint32_t node, glm::vec2 size, glm::vec2 pivot, bool all) {
    for (uint32_t c = node + 1; c < nodes_[node].end; c = nodes_[c].end) {
        RectTransform* rt = nodes_[c].rect;
        if (!rt) {
            LayTree(c, size, glm::vec2(0.5f), all);
            continue;
        }
        // A canvas further down lays out its own tree.
        if (rt->canvas_) continue;
        const RectTransform::Frame frame{size, pivot};
        // An edited rect may have changed the frame of everything beneath it.
        const bool edited = all || rt->Stamp() > laidStamp_;
        // A moved Transform gets its own element laid out again but does not force the ones
        // beneath, as their frame depends on size and pivot alone. The walk goes on below
        // unchanged elements to find changed ones deeper down.
        if (edited || nodes_[c].transform->Stamp() > laidStamp_) rt->Lay(frame);
        LayTree(c, rt->SizeIn(frame), rt->pivot_, edited);
    }
}

// Depth first: the children are asked before the object itself, so a child reaching outside an
// unmasked parent can still be hit. Inactive objects and nested canvases end the search of their
// branch.
GameObject* Canvas::RaycastTree(uint32_t node, glm::vec2 size, glm::vec2 pivot, glm::vec2 p) const {
    const Node& n = nodes_[node];
    if (!n.object->ActiveInHierarchy() || n.nested) return nullptr;
    const RectTransform* rt = n.rect;
    glm::vec2 innerSize = size, innerPivot(0.5f);
    UiRect rect;
    if (rt) {
        innerSize = rt->SizeIn({size, pivot});
        innerPivot = rt->pivot_;
        rect = rt->RectOfSize(innerSize);
    }
    int inside = -1; // worked out when first needed
    const auto contains = [&] {
        if (inside < 0) inside = rt->RectContains(rect, p) ? 1 : 0;
        return inside == 1;
    };
    if (n.mask && n.mask->IsActiveAndEnabled() && rt && !contains()) return nullptr;
    // Topmost first: later children draw over earlier ones and over their parent.
    for (uint32_t c = node + 1; c < n.end; c = nodes_[c].end)
        if (GameObject* hit = RaycastTree(c, innerSize, innerPivot, p)) return hit;
    if (!rt || !contains()) return nullptr;
    // One enabled graphic with raycastTarget is enough, and the answer is the object, not the
    // graphic.
    for (uint32_t g = n.graphicsBegin; g < n.graphicsEnd; ++g)
        if (graphics_[g]->IsActiveAndEnabled() && graphics_[g]->raycastTarget) return n.object;
    return nullptr;
}

// Each setter is called only on a real difference, so a canvas already in place leaves its
// Transform untouched. The z position is kept.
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
    // Dividing by the parent's world scale cancels it: a canvas scale of 2 under a parent scaled
    // by 4 needs a local 0.5. An axis scaled to 0 cannot be cancelled and keeps the plain value.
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
    SyncTree();
    const RectTransform* rt = nodes_[0].rect;
    const Canvas* sizer = rt ? rt->canvas_.Get() : nullptr;
    if (!sizer) {
        // Without a canvas driving its rect the tree hangs on the rects above it, which are not
        // watched: no answer is kept.
        hitKnown_ = false;
        const RectTransform::Frame frame = RectTransform::ParentFrameOf(GetTransform());
        return RaycastTree(0, frame.size, frame.pivot, screenPoint);
    }
    const glm::vec2 size = sizer->Size();
    // The raycastTarget flags are compared by value with the copies kept from the last answer. A
    // null hit_ is a valid answer, which is why hitKnown_ is separate.
    if (hitKnown_ && screenPoint == hitPoint_ && size == hitSize_ &&
        GetTransform().TreeStamp() <= hitStamp_ && !TreeChangedSince(hitStamp_) &&
        std::equal(graphics_.begin(), graphics_.end(), hitTargets_.begin(), hitTargets_.end(),
                   [](const Graphic* g, char target) { return g->raycastTarget == static_cast<bool>(target); }))
        return hit_;
    hit_ = RaycastTree(0, size, glm::vec2(0.5f), screenPoint);
    hitKnown_ = true;
    hitStamp_ = ChangeStamp::Now();
    hitPoint_ = screenPoint;
    hitSize_ = size;
    hitTargets_.clear();
    for (const Graphic* g : graphics_) hitTargets_.push_back(g->raycastTarget);
    return hit_;
}

void Canvas::Ordered(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    if (const RenderWorld* world = RenderWorld::Find(scene)) {
        const std::vector<Canvas*>& enabled = world->Enabled<Canvas>();
        out.assign(enabled.begin(), enabled.end());
    }
    // std::sort is not stable; the serial settles ties, so equal sorting orders keep the same
    // sequence from call to call.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
    });
}

// Goes from the top canvas down; one without a hit lets the point through to the next.
GameObject* Canvas::RaycastAll(const Scene& scene, glm::vec2 screenPoint) {
    Ordered(scene, g_raycastScratch);
    for (auto it = g_raycastScratch.rbegin(); it != g_raycastScratch.rend(); ++it)
        if (GameObject* hit = (*it)->Raycast(screenPoint)) return hit;
    return nullptr;
}

} // namespace vesk
