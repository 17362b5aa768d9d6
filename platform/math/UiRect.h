#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace vesk {

/// An axis-aligned rectangle: its bottom-left corner and its size. Interface rectangles on the
/// screen are in pixels with the origin at the screen's bottom-left corner (y up).
struct UiRect {
    float x = 0, y = 0;          ///< bottom-left corner
    float width = 0, height = 0; ///< never negative for rectangles the interface builds

    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    /// The rectangle spanning two corners given in any order.
    static UiRect FromCorners(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// Edges included, so that a point on the border of two touching rectangles hits both.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
    /// The overlap of two rectangles; empty (zero size) when they do not overlap.
    UiRect Intersect(const UiRect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    bool operator==(const UiRect&) const = default;
};

} // namespace vesk
