/*
 * Works out each element's size and pivot position from its parent's frame and writes the position
 * into the Transform, which other code may move too. Lay reads the current offset, writes the
 * target and records what it wrote, so that the next read can tell an outside move from its own.
 * The setters for anchors, pivot and size settle pending moves first, then change the field, stamp
 * it and lay out the subtree. An object driven by a canvas takes its size from that canvas and
 * leaves the layout of its tree to it.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/scene/ChangeStamp.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiScreen.h"

namespace vesk {

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() { UpdateLayout(); }

RectTransform::Frame RectTransform::ParentFrameOf(const Transform& t) {
    bool direct = true;
    // Only the immediate parent lends its real pivot. After one step up, direct is false, and a
    // rect found higher gives just its size, centred on the parent's origin.
    for (const Transform* p = t.Parent(); p; p = p->Parent(), direct = false)
        if (const RectTransform* rt = p->GetGameObject().GetComponent<RectTransform>())
            return {rt->Size(), direct ? rt->pivot_ : glm::vec2(0.5f)};
    // A root object is laid out against the screen, whose origin is its bottom-left corner.
    return {UiScreen::Size(t.GetGameObject().GetScene()), direct ? glm::vec2(0.0f) : glm::vec2(0.5f)};
}

glm::vec2 RectTransform::SizeIn(const Frame& parent) const {
    if (Canvas* c = canvas_.Get()) return c->Size();
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180; equal
    // anchors give sizeDelta alone.
    return parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

glm::vec2 RectTransform::Size() const {
    if (Canvas* c = canvas_.Get()) return c->Size();
    return SizeIn(ParentFrame());
}

glm::vec2 RectTransform::AnchorReference(const Frame& parent) const {
    // Measured from the parent's origin: with parent width 200 and pivot 0.5, anchors 0 and 1 and
    // an own pivot of 0.25, the result is 200 * (0.25 - 0.5) = -50.
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.size * (anchor - parent.pivot);
}

glm::vec2 RectTransform::CurrentAnchored(const Frame& parent) const {
    const glm::vec2 local(GetTransform().LocalPosition());
    const Transform* parentTransform = GetTransform().Parent();
    // Before the first layout, a local position other than zero counts as a placement to keep and
    // is converted to an offset; exactly zero means anchoredPosition_ decides.
    if (!laidOut_) return local != glm::vec2(0.0f) ? local - AnchorReference(parent) : anchoredPosition_;
    // While the transform still holds what Lay wrote, the stored offset stands, so a resized
    // parent or changed anchors are not mistaken for a move.
    if (local == written_) return anchoredPosition_;
    // Moved through the Transform: within the same parent the move is relative to the anchor
    // point it was written for; after a re-parent that kept the world place, to the new one.
    return local - (writtenParent_ == parentTransform ? writtenReference_ : AnchorReference(parent));
}

glm::vec2 RectTransform::AnchoredPosition() const {
    if (canvas_) return anchoredPosition_;
    return CurrentAnchored(ParentFrame());
}

void RectTransform::Lay(const Frame& parent) {
    if (canvas_) return;
    Transform& t = GetTransform();
    // Has to run before the written fields below are replaced, because it compares the transform
    // with them.
    anchoredPosition_ = CurrentAnchored(parent);
    const glm::vec2 reference = AnchorReference(parent);
    const glm::vec2 target = reference + anchoredPosition_;
    const glm::vec3 local = t.LocalPosition();
    if (glm::vec2(local) != target) t.SetLocalPosition({target, local.z});
    laidOut_ = true;
    written_ = target;
    writtenReference_ = reference;
    writtenParent_ = t.Parent();
}

void RectTransform::LayChildren(const Transform& node, const Frame& frame) {
    for (Transform* child : node.Children()) {
        RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>();
        if (!rt) {
            // Passes the size on with a centred pivot, the same frame ParentFrameOf finds when it
            // walks up past an object without a rect.
            LayChildren(*child, {frame.size, glm::vec2(0.5f)});
            continue;
        }
        // A canvas further down lays out its own tree.
        if (rt->canvas_) continue;
        // The parent is laid before its children, and its size comes from the frame at hand, so no
        // walk up the tree is needed for each element.
        rt->Lay(frame);
        LayChildren(*child, {rt->SizeIn(frame), rt->pivot_});
    }
}

void RectTransform::UpdateLayout() {
    if (Canvas* c = canvas_.Get()) {
        c->UpdateLayout();
        return;
    }
    const Frame parent = ParentFrame();
    Lay(parent);
    LayChildren(GetTransform(), {SizeIn(parent), pivot_});
}

void RectTransform::MarkChanged() { stamp_ = ChangeStamp::Next(); }

void RectTransform::Settle() {
    if (canvas_) return;
    // Runs while the old anchors and pivot are in place. Otherwise an element not yet laid out, or
    // moved to a new parent, would have its position measured against the new ones.
    Lay(ParentFrame());
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Settle();
    anchorMin_ = v;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Settle();
    anchorMax_ = v;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Settle();
    anchorMin_ = min;
    anchorMax_ = max;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Settle();
    pivot_ = v;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Settle();
    sizeDelta_ = v;
    MarkChanged();
    UpdateLayout();
}

void RectTransform::SetSize(glm::vec2 size) {
    const Frame parent = ParentFrame();
    // The inverse of SizeIn: asking for 180 in a parent 200 wide with anchors 0 and 1 stores -20.
    SetSizeDelta(size - parent.size * (anchorMax_ - anchorMin_));
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (canvas_) return;
    const Frame parent = ParentFrame();
    anchoredPosition_ = v;
    MarkChanged();
    // Written as if no Transform move were pending, so the new value wins over one.
    laidOut_ = true;
    written_ = glm::vec2(GetTransform().LocalPosition());
    writtenParent_ = GetTransform().Parent();
    // CurrentAnchored now finds the local position equal to written_ and returns the new value.
    // The element's size is unchanged, so its children need no layout of their own.
    Lay(parent);
}

UiRect RectTransform::Rect() const { return RectOfSize(Size()); }

// A centred pivot and a size of 100 by 40 put the corner at (-50, -20).
UiRect RectTransform::RectOfSize(glm::vec2 size) const { return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}; }

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
    const UiRect r = Rect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.YMax(), 0});
    corners[2] = t.TransformPoint({r.XMax(), r.YMax(), 0});
    corners[3] = t.TransformPoint({r.XMax(), r.y, 0});
}

UiRect RectTransform::ScreenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return UiRect::FromCorners(lo, hi);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    // The screen lies in the world plane z = 0 for an overlay; the point is taken on the rect's
    // own plane along world z, so tilted elements still hit where they are drawn.
    const glm::mat4 toLocal = GetTransform().WorldToLocal();
    const glm::vec3 origin(toLocal * glm::vec4(screenPoint, 0.0f, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    // The rect's plane is edge-on to the view here, so there is no single crossing point and the
    // division below would blow up.
    if (std::abs(direction.z) < 1e-12f) return glm::vec2(origin);
    return glm::vec2(origin - direction * (origin.z / direction.z));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const { return RectContains(Rect(), screenPoint); }

bool RectTransform::RectContains(const UiRect& rect, glm::vec2 screenPoint) const {
    if (rect.IsEmpty()) return false;
    return rect.Contains(ScreenToLocal(screenPoint));
}

RectTransform* RectTransform::ParentRect() const {
    // Looks at the immediate parent only, unlike ParentFrameOf, which keeps climbing.
    const Transform* p = GetTransform().Parent();
    return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

} // namespace vesk
