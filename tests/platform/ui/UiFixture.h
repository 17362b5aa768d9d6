#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine with a portrait 1080 x 1920 screen and helpers to build interface trees in code.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        engine = MakeEngine();
        engine->SetScreen({1080, 1920});
    }
    void TearDown() override { engine.reset(); }

    Scene& GetScene() { return engine->ActiveScene(); }

    /// A canvas designed for 1080 x 1920, matching the width.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Canvas& c = *GetScene().CreateObject(name).AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        c.UpdateLayout();
        return c;
    }

    /// An element under `parent` with the given layout.
    RectTransform& MakeRect(const std::string& name, Component& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
        GameObject& go = GetScene().CreateObject(name, &parent.GetTransform());
        RectTransform& rt = RectTransform::Of(go);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    /// A centred element of `size` at `position` (canvas units from the parent's centre).
    RectTransform& MakeBox(const std::string& name, Component& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    }

    std::unique_ptr<Engine> engine;
};

/// Compares rectangles to a small tolerance, printing both on failure.
inline ::testing::AssertionResult RectNear(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    const bool near = std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
                      std::abs(actual.width - expected.width) <= tolerance &&
                      std::abs(actual.height - expected.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << ", " << expected.height << ")";
}

} // namespace vesk::test
