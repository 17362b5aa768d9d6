#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace vesk {

class GameObject;
class GlyphAtlas;
class Graphic;
class RectMask;
class RectTransform;
class Scene;
class Transform;
class UiDrawList;

/// How a canvas turns canvas units into screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,   ///< `scaleFactor` pixels per unit whatever the screen
    ScaleWithScreenSize, ///< scaled so that the reference resolution fills the screen
};

/// The root of an interface drawn over the scene, covering the whole screen. Its object gets a
/// RectTransform as big as the screen in canvas units, centred on the screen, scaled to pixels:
/// the Transform sits at the screen's centre with a uniform scale of `ScaleFactor()`.
///
/// With ScaleWithScreenSize the scale blends, in log space, the width ratio and the height ratio
/// of the screen to the reference resolution by `matchWidthOrHeight` (0 width, 1 height), so an
/// element keeps its share of the screen along the matched side.
///
/// Canvases draw in ascending `sortingOrder` (ties by creation order), the elements of one
/// canvas in hierarchy order: parent before children, earlier siblings first. A canvas inside
/// another canvas's tree covers the screen too and draws by its own sort order.
///
/// The canvas keeps its tree, with the components the layout and the raycast use, in a list that
/// is rebuilt only when the structure of that tree changed; the layout runs again, and a raycast's
/// answer is worked out again, only once something it reads has changed since (ChangeStamp).
class Canvas final : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Canvas units the layout is designed for (ScaleWithScreenSize); both above 0.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 keeps the width ratio, 1 the height ratio, in between blends them; 0..1.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit in ConstantPixelSize mode; above 0.
    float scaleFactor = 1.0f;
    /// Higher draws later (on top) and takes pointer events first.
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;

    /// Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The screen in canvas units.
    glm::vec2 Size() const;

    /// Places the canvas on the screen and lays out its tree.
    void UpdateLayout();
    /// Places the canvas on the screen (centre, upright, scaled) without laying out its tree: for
    /// code that must convert screen points under a canvas whose owner moved this frame.
    void FollowScreen();
    /// Appends the quads of its enabled graphics, in drawing order.
    void Populate(UiDrawList& list, GlyphAtlas& atlas);
    /// The topmost raycast target of this canvas under the screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPoint) const;

    /// The enabled canvases of `scene` in drawing order (the last is on top), into `out`
    /// (cleared first).
    static void Ordered(const Scene& scene, std::vector<Canvas*>& out);
    /// The topmost raycast target of the enabled canvases of `scene` under the point, or nullptr.
    static GameObject* RaycastAll(const Scene& scene, glm::vec2 screenPoint);

    void Awake() override;
    void OnEnable() override;
    /// Reports values out of range once and brings them in range.
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// One object of the tree, listed parent first with the children in reverse sibling order
    /// (the order in which the pointer meets them).
    struct Node {
        GameObject* object;
        Transform* transform;
        RectTransform* rect;   // may be missing
        const RectMask* mask;  // may be missing
        bool nested;           // carries another canvas, which raycasts its own tree
        uint32_t end;          // one past the last node of its subtree
        uint32_t graphicsBegin; // its graphics in graphics_
        uint32_t graphicsEnd;
    };

    /// Rebuilds the node list when the structure of the tree changed since it was built.
    void SyncTree() const;
    void AddNode(GameObject& go) const;
    /// Whether a node's placement or rect changed after `stamp`.
    bool TreeChangedSince(uint64_t stamp) const;
    /// Lays out the children of `node` in a parent rect of `size` with its origin at `pivot`: all
    /// of them, or only those changed since the last layout and those beneath changed rects.
    void LayTree(uint32_t node, glm::vec2 size, glm::vec2 pivot, bool all);
    GameObject* RaycastTree(uint32_t node, glm::vec2 size, glm::vec2 pivot, glm::vec2 screenPoint) const;

    uint64_t serial_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<const Graphic*> graphics_;
    mutable uint64_t treeStamp_ = 0;
    mutable bool treeBuilt_ = false;
    // The last layout, to tell which elements another one would change.
    bool laidOut_ = false;
    uint64_t laidStamp_ = 0;
    glm::vec2 laidSize_{0.0f};
    // The last raycast answer and what it was worked out from.
    mutable bool hitKnown_ = false;
    mutable uint64_t hitStamp_ = 0;
    mutable glm::vec2 hitPoint_{0.0f};
    mutable glm::vec2 hitSize_{0.0f};
    mutable GameObject* hit_ = nullptr;
    mutable std::vector<char> hitTargets_; // raycastTarget of each of graphics_
};

} // namespace vesk
