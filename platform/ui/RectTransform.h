#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/math/UiRect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vesk {

class Canvas;
class GameObject;

/// The rectangle of an interface element, a component beside the object's Transform.
///
/// The rectangle is defined against the parent's rectangle: the anchors are fractions of the
/// parent's rect (0,0 its bottom-left, 1,1 its top-right); the element's size is the anchors' span
/// of the parent plus `sizeDelta`; `anchoredPosition` is the pivot's offset from the anchor point
/// (the anchors' corners blended by the pivot). All of it is in canvas units, which a canvas maps
/// to screen pixels by its scale.
///
/// The Transform stays the object's placement: the layout writes the pivot's position into the
/// transform's local x and y (z, rotation and scale are left alone), so world positions of
/// interface objects are screen pixels and code may move them through the Transform (tweens,
/// SetPosition). Such moves are taken into `anchoredPosition` the next time it is read or the
/// layout runs. When it first lays out, an element whose transform already stands away from its
/// parent's origin (copied to a position, placed by its file) keeps that place; otherwise
/// `anchoredPosition` places it.
///
/// The parent rectangle is the parent object's RectTransform; for a parent without one, a rect of
/// the nearest rect ancestor's size centred on the parent's origin; for a root object, the screen
/// in pixels. A canvas sets its own rect from the screen.
class RectTransform final : public Component {
public:
    /// The RectTransform of `object`, added when it has none.
    static RectTransform& Of(GameObject& object);

    /// Anchor corner, fractions of the parent's rect (usually 0..1).
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    /// The point the element is placed and scaled by, fractions of its own rect.
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    /// Size beyond the anchors' span of the parent, canvas units (may be negative).
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    /// The pivot's offset from the anchor point, canvas units, with moves made through the
    /// Transform taken in.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    /// Sets anchorMin and anchorMax together.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    /// Sets sizeDelta so that the element is `size` canvas units with its current anchors.
    void SetSize(glm::vec2 size);

    /// Width and height in canvas units.
    glm::vec2 Size() const;
    /// The rect in the object's own space (relative to the pivot), canvas units.
    UiRect Rect() const;
    /// World positions of the rect's corners: bottom-left, top-left, top-right, bottom-right.
    /// Under a canvas, world x and y are screen pixels.
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;
    /// The screen pixels the rect covers (bounds of its corners when rotated).
    UiRect ScreenRect() const;
    /// Screen point to the object's own space (relative to the pivot, canvas units).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    /// Whether the screen point lies on the rect (edges included).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    /// The parent object's RectTransform; may be missing.
    RectTransform* ParentRect() const;
    /// The canvas whose tree holds this element (its own when it carries one); may be missing.
    Canvas* GetCanvas() const;

    /// The ChangeStamp of the last change to its anchors, pivot, size delta, anchored position
    /// (set directly) or canvas.
    std::uint64_t Stamp() const { return stamp_; }

    /// Brings the transform's local x and y of this element and everything beneath it in line
    /// with the layout (a canvas does this for its tree every late update and before drawing).
    void UpdateLayout();

    void Awake() override;

private:
    friend void RegisterUiTypes();
    friend class Canvas;

    /// The rect an element is laid out against: its size and where its origin sits in it.
    struct Frame {
        glm::vec2 size{0.0f};
        glm::vec2 pivot{0.5f};
    };

    Frame ParentFrame() const { return ParentFrameOf(GetTransform()); }
    /// The frame the object of `t` is laid out against.
    static Frame ParentFrameOf(const Transform& t);
    glm::vec2 SizeIn(const Frame& parent) const;
    glm::vec2 AnchorReference(const Frame& parent) const;
    glm::vec2 CurrentAnchored(const Frame& parent) const;
    /// The rect in the object's own space for a size.
    UiRect RectOfSize(glm::vec2 size) const;
    /// Whether the screen point lies on `rect` (in the object's own space).
    bool RectContains(const UiRect& rect, glm::vec2 screenPoint) const;
    void MarkChanged();
    /// Takes pending Transform moves into anchoredPosition before a layout field changes.
    void Settle();
    void Lay(const Frame& parent);
    static void LayChildren(const Transform& node, const Frame& frame);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    Ref<Canvas> canvas_;          // the canvas on this object, which drives the rect
    std::uint64_t stamp_ = 0;
    // What the last layout wrote, to tell moves made through the Transform apart.
    bool laidOut_ = false;
    glm::vec2 written_{0.0f};
    glm::vec2 writtenReference_{0.0f};
    Ref<Transform> writtenParent_;
};

} // namespace vesk
