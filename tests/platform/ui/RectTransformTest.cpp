/*
 * Checks how UI elements turn anchors, pivots, offsets and sizes into screen rectangles, and how
 * these follow later changes. An element is placed against its parent in canvas units, and the
 * canvas's scale factor turns units into pixels. The link runs backwards too: a move made on the
 * Transform, in pixels, becomes a new anchored position. Further tests cover reparenting, copying,
 * loading from JSON and the safe area. Expected numbers start from a 1080 x 1920 screen, with y
 * growing upwards from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/LoadError.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

using test::RectNear;

class RectTransformTest : public test::UiFixture {};

// One element directly under the canvas and the rectangles it should get on two screens. Its size
// is the anchor span times the parent size, plus sizeDelta. Its pivot point lies the pivot's
// fraction of the way from anchorMin to anchorMax, plus anchoredPosition. A UiRect lists x, y,
// width and height.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect atDesignSize; // screen 1080 x 1920: one pixel per canvas unit
    UiRect atHalfWidth;  // screen 540 x 1200: half a pixel per unit, the canvas is 1080 x 2400
};

// In the top-left corner row the anchor is at (0, 1920) and the offset puts the pivot at (10,
// 1900). The pivot is the element's own top-left, so its bottom edge is 1900 - 50 = 1850. On the
// second screen that edge is at 2330 of 2400 units, which is 1165 pixels.
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}, {220, 575, 100, 50}},
    {"centred, pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {540, 960, 200, 100},
     {270, 600, 100, 50}},
    {"stretched over the screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}, {0, 0, 540, 1200}},
    {"stretched with 20 unit margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880},
     {10, 10, 520, 1180}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1850, 100, 50}, {5, 1165, 50, 25}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {970, 10, 100, 50}, {485, 5, 50, 25}},
    {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}, {0, 1125, 540, 75}},
};

// Lays out the whole table under one canvas, then resizes the screen and compares again. The
// canvas takes its scale from the width here: 540 / 1080 is 0.5, while the height ratio would be
// 0.625.
TEST_F(RectTransformTest, AnchoredLayoutFollowsTheScreenSize) {
    Canvas& canvas = MakeCanvas();
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : kLayoutCases)
        rects.push_back(&MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta));
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(RectNear(rects[i]->ScreenRect(), kLayoutCases[i].atDesignSize)) << kLayoutCases[i].name;

    engine->SetScreen({540, 1200});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    for (size_t i = 0; i < rects.size(); ++i) {
        const LayoutCase& c = kLayoutCases[i];
        EXPECT_TRUE(RectNear(rects[i]->ScreenRect(), c.atHalfWidth)) << c.name;
        // The transform carries the pivot's screen position; the anchored offset is unchanged.
        const glm::vec2 pivotPoint = c.atHalfWidth.Min() + c.atHalfWidth.Size() * c.pivot;
        EXPECT_NEAR(rects[i]->GetTransform().Position().x, pivotPoint.x, 1e-3f) << c.name;
        EXPECT_NEAR(rects[i]->GetTransform().Position().y, pivotPoint.y, 1e-3f) << c.name;
        EXPECT_EQ(rects[i]->AnchoredPosition(), c.anchoredPosition) << c.name;
    }
}

// The panel's left edge is 540 - 300 = 240. The body's top-right corner comes to (830, 1250), and
// the badge hangs 50 back from there, at (780, 1200).
TEST_F(RectTransformTest, NestedRectsLayOutAgainstTheirParents) {
    Canvas& canvas = MakeCanvas();
    // A 600 x 400 panel 100 units above the centre; inside it a body with 10 unit margins, and in
    // the body's top-right corner a 50 x 50 badge.
    RectTransform& panel = MakeBox("Panel", canvas, {0, 100}, {600, 400});
    RectTransform& body = MakeRect("Body", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& badge = MakeRect("Badge", body, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    EXPECT_TRUE(RectNear(panel.ScreenRect(), {240, 860, 600, 400}));
    EXPECT_TRUE(RectNear(body.ScreenRect(), {250, 870, 580, 380}));
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {780, 1200, 50, 50}));

    // Growing the panel moves what hangs off its edges at once, without waiting for a frame.
    panel.SetSizeDelta({800, 400});
    EXPECT_TRUE(RectNear(body.ScreenRect(), {150, 870, 780, 380}));
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {880, 1200, 50, 50}));
    EXPECT_NEAR(badge.GetTransform().Position().x, 930.0f, 1e-3f);

    engine->SetScreen({540, 1200});
    engine->RunFrames(1);
    EXPECT_TRUE(RectNear(panel.ScreenRect(), {70, 550, 400, 200}));
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {440, 720, 25, 25}));
}

// Changes the fields of one canvas between reads with no frame in between, so ScaleFactor and Size
// have to work from the current fields.
TEST_F(RectTransformTest, CanvasScaleBlendsWidthAndHeightRatios) {
    struct Case {
        CanvasScaleMode mode;
        float match;
        float expected;
    };
    // A landscape 1920 x 1080 screen for a portrait 1080 x 1920 design.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1920.0f / 1080.0f},
        {CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1080.0f / 1920.0f},
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0f}, // geometric mean of the two ratios
        {CanvasScaleMode::ConstantPixelSize, 0.0f, 2.0f},
    };
    engine->SetScreen({1920, 1080});
    Canvas& canvas = MakeCanvas();
    canvas.scaleFactor = 2.0f;
    for (const Case& c : cases) {
        canvas.uiScaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f) << c.match;
        EXPECT_NEAR(canvas.Size().x, 1920.0f / c.expected, 1e-2f);
    }
}

TEST_F(RectTransformTest, OutOfRangeCanvasValuesAreReportedAndFixed) {
    test::LogCapture log;
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {0, 1920};
    canvas.matchWidthOrHeight = 3.0f;
    engine->RunFrames(1);
    EXPECT_TRUE(log.Contains("Canvas on 'Canvas': referenceResolution must be above 0"));
    EXPECT_TRUE(log.Contains("matchWidthOrHeight must be within 0..1"));
    // A reference width of 0 would put a division by zero in the width ratio. The expected 1
    // agrees with the height ratio alone, 1920 / 1920.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

// Transform positions are in pixels, anchored positions in canvas units from the anchor. With the
// anchor at (1080, 1920) and a scale of 1, a move to (900, 1700) becomes (-180, -220).
TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
    // A tween or SetPosition moves the object in screen pixels.
    corner.GetTransform().SetPosition({900, 1700, 0});
    EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-180, -220));
    engine->RunFrames(1);
    EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-180, -220));

    // After a resize it keeps its offset from the corner, not its old pixels.
    engine->SetScreen({540, 1200});
    engine->RunFrames(1);
    EXPECT_NEAR(corner.GetTransform().Position().x, 540.0f - 90.0f, 1e-3f);
    EXPECT_NEAR(corner.GetTransform().Position().y, 1200.0f - 110.0f, 1e-3f);

    // Setting the anchored position wins over a move made before it in the same frame.
    corner.GetTransform().SetPosition({10, 10, 0});
    // Were the earlier move still pending after this call, the frame would turn it into an x
    // offset of (10 - 540) / 0.5 = -1060.
    corner.SetAnchoredPosition({-20, -20});
    engine->RunFrames(1);
    EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-20, -20));
    EXPECT_NEAR(corner.GetTransform().Position().x, 530.0f, 1e-3f);
}

// A move not yet taken into the anchored position has to be folded in against the old anchors
// before new ones are stored. Read against the new ones, it would give an offset of (600, 1000).
TEST_F(RectTransformTest, ChangingAnchorsKeepsTheAnchoredPositionWithAPendingMove) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeBox("Box", canvas, {0, 0}, {100, 100});
    // 60, 40 from the centre, then anchored to the bottom-left corner: 60, 40 from that corner.
    box.GetTransform().SetPosition({600, 1000, 0});
    box.SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(box.AnchoredPosition(), glm::vec2(60, 40));
    EXPECT_NEAR(box.GetTransform().Position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(box.GetTransform().Position().y, 40.0f, 1e-3f);
}

// The second argument of SetParent picks what survives: true keeps the place on screen and reworks
// the anchored position, false keeps the anchored position and lets the place change.
TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLayoutAsAsked) {
    Canvas& canvas = MakeCanvas();
    RectTransform& left = MakeRect("Left", canvas, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, 0});
    RectTransform& right = MakeRect("Right", canvas, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, 0});
    RectTransform& item = MakeRect("Item", left, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {40, 40});
    EXPECT_NEAR(item.GetTransform().Position().x, 150.0f, 1e-3f);

    item.GetTransform().SetParent(&right.GetTransform(), true);
    engine->RunFrames(1);
    EXPECT_NEAR(item.GetTransform().Position().x, 150.0f, 1e-3f);
    // Right spans x 780 to 1080, so its centre is 930 and 150 - 930 = -780. Both parents span the
    // full height, so y stays 50.
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(-780, 50));

    item.GetTransform().SetParent(&left.GetTransform(), false);
    item.SetAnchoredPosition({0, 50});
    item.GetTransform().SetParent(&right.GetTransform(), false);
    engine->RunFrames(1);
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(0, 50));
    EXPECT_NEAR(item.GetTransform().Position().x, 930.0f, 1e-3f);
}

// Instantiate without a position keeps the template's anchored position. With one, the position
// wins and the anchored position is worked out from it.
TEST_F(RectTransformTest, CopiesKeepTheLayoutOrThePlaceTheyWereGiven) {
    Canvas& canvas = MakeCanvas();
    // A template as a prefab would be: never laid out, placed only by its anchored position.
    Scene templates("Templates", "", false);
    SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [{"name": "Coin", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [100, -100], "sizeDelta": [64, 64]},
        {"type": "Image"}]}]})"),
                         templates, "Coin.json", nullptr);
    GameObject& original = *templates.RootObjects().at(0);

    GameObject& kept = GetScene().Instantiate(original, &canvas.GetTransform());
    EXPECT_EQ(kept.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(100, -100));
    EXPECT_NEAR(kept.GetTransform().Position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(kept.GetTransform().Position().y, 1820.0f, 1e-3f);

    GameObject& placed = GetScene().Instantiate(original, {500, 700, 0}, glm::quat(1, 0, 0, 0), &canvas.GetTransform());
    EXPECT_NEAR(placed.GetTransform().Position().x, 500.0f, 1e-3f);
    // Measured from the canvas's top-left corner, (0, 1920), 700 - 1920 gives -1220. The
    // template's own (100, -100) is not added.
    EXPECT_EQ(placed.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(500, -1220));

    // A copy of a live element under the same parent lands where the original is.
    GameObject& again = GetScene().Instantiate(kept, &canvas.GetTransform());
    engine->RunFrames(1);
    EXPECT_TRUE(RectNear(again.GetComponent<RectTransform>()->ScreenRect(), kept.GetComponent<RectTransform>()->ScreenRect()));
}

// The canvas lays its tree out again only after a change; whatever the change, what it leaves is
// what laying every element out afresh gives.
struct RelayoutCase {
    const char* name;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    // An edit should not call UpdateLayout itself, since the test is about what the next call
    // picks up.
    void (*edit)(Canvas& canvas, RectTransform& corner, RectTransform& panel, Engine& engine);
};

// An element under the panel's child that no setter has laid out: its object is off, so it has
// not woken either.
void AddSleepingElement(Canvas&, RectTransform&, RectTransform& panel, Engine&) {
    // The order matters: with the panel off first, Late is never active, so adding the component
    // does not wake it. GetChild(0) is Inner, which the test made under the panel.
    panel.GetGameObject().SetActive(false);
    GameObject& late = panel.GetGameObject().GetScene().CreateObject("Late", panel.GetTransform().GetChild(0));
    late.AddComponent<RectTransform>();
}

const RelayoutCase kRelayoutCases[] = {
    {"nothing", [](Canvas&, RectTransform&, RectTransform&, Engine&) {}},
    {"screen resized", [](Canvas&, RectTransform&, RectTransform&, Engine& e) { e.SetScreen({540, 1200}); }},
    {"reference resolution changed", [](Canvas& c, RectTransform&, RectTransform&, Engine&) { c.referenceResolution = {540, 960}; }},
    {"corner moved into the panel, keeping its layout",
     [](Canvas&, RectTransform& corner, RectTransform& panel, Engine&) { corner.GetTransform().SetParent(&panel.GetTransform(), false); }},
    {"corner switched off and moved", [](Canvas&, RectTransform& corner, RectTransform& panel, Engine&) {
         corner.GetGameObject().SetActive(false);
         corner.GetTransform().SetParent(&panel.GetTransform(), false);
     }},
    {"element added under a switched-off panel", AddSleepingElement},
    {"inner moved through its transform", [](Canvas&, RectTransform&, RectTransform& panel, Engine&) {
         // This goes through the Transform and no RectTransform setter, so the canvas has to
         // notice the move itself.
         panel.GetTransform().GetChild(0)->Translate({7, 9, 0});
     }},
};

TEST_F(RectTransformTest, TheCanvasLaysOutEveryChangeInTheSameLayout) {
    for (const RelayoutCase& c : kRelayoutCases) {
        SCOPED_TRACE(c.name);
        // gtest has already called SetUp and will call TearDown at the end, so this order keeps
        // the calls paired while each case starts from a rebuilt fixture.
        TearDown();
        SetUp();
        Canvas& canvas = MakeCanvas();
        RectTransform& corner = MakeRect("Corner", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50});
        RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        RectTransform& inner = MakeRect("Inner", panel, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 60});
        // Settles the tree first, so the edit is the only change left for the second call to pick
        // up.
        canvas.UpdateLayout();
        c.edit(canvas, corner, panel, *engine);
        canvas.UpdateLayout();
        Transform* late = inner.GetTransform().Find("Late");
        std::vector<RectTransform*> rects{&corner, &panel, &inner};
        if (late) rects.push_back(late->GetGameObject().GetComponent<RectTransform>());
        std::vector<glm::vec3> laid;
        // The positions are copied before the forced pass, which writes to the same transforms.
        for (RectTransform* rt : rects) laid.push_back(rt->GetTransform().LocalPosition());
        // Every element and everything beneath it, laid out again against its parent.
        for (RectTransform* rt : rects) rt->UpdateLayout();
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i]->GetTransform().LocalPosition(), laid[i]) << rects[i]->Name();
    }
}

TEST_F(RectTransformTest, LoadsFromASceneFile) {
    SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "sortingOrder": 3}],
      "children": [{"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
        {"type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": false, "imageType": "Filled", "fillAmount": 0.25, "fillOrigin": "Right"}]}]}]})"),
                         GetScene(), "Hud.json", nullptr);
    Canvas& canvas = *GetScene().Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 3);
    // Matching the height, 1920 / 960 is 2, so the bar's 100 units become 200 pixels and it starts
    // at 1920 - 200 = 1720.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    GameObject& bar = *GetScene().Find("Canvas/Bar");
    EXPECT_TRUE(RectNear(bar.GetComponent<RectTransform>()->ScreenRect(), {0, 1720, 1080, 200}));
    const Image& image = *bar.GetComponent<Image>();
    EXPECT_EQ(image.imageType, ImageType::Filled);
    EXPECT_EQ(image.fillOrigin, FillOrigin::Right);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_EQ(image.color, Color(1, 0, 0, 0.5f));
}

// A wrong enum name must throw and not fall back to a default. Another exception type would not be
// caught here and would fail the test through gtest.
TEST_F(RectTransformTest, BadEnumNameFailsTheLoadNamingFileAndField) {
    try {
        SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [{"name": "Label", "components": [
            {"type": "Text", "alignment": "Centre"}]}]})"),
                             GetScene(), "Hud.json", nullptr);
        FAIL() << "the load should fail";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Hud.json"), std::string::npos) << what;
        EXPECT_NE(what.find("alignment"), std::string::npos) << what;
        EXPECT_NE(what.find("MiddleCenter"), std::string::npos) << what;
    }
    EXPECT_EQ(GetScene().Find("Label"), nullptr);
}

// Adding a graphic to a bare object also adds a RectTransform. The count comes after the call to
// Of, so it also shows that Of finds the existing one and adds no second.
TEST_F(RectTransformTest, GraphicsBringTheirRectTransform) {
    GameObject& go = GetScene().CreateObject("Icon");
    go.AddComponent<Image>();
    EXPECT_NE(go.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(&RectTransform::Of(go), go.GetComponent<RectTransform>());
    EXPECT_EQ(go.GetComponents<RectTransform>().size(), 1u);
}

// Without a device value the safe area follows the screen size. A value given to SetSafeArea
// replaces it until nullopt clears it, which is why the height ends at 1280 and not 1200.
TEST_F(RectTransformTest, SafeAreaIsTheWholeScreenUnlessTheDeviceSaysOtherwise) {
    EXPECT_EQ(UiScreen::SafeArea(GetScene()), UiRect(0, 0, 1080, 1920));
    engine->SetScreen({720, 1280});
    EXPECT_EQ(UiScreen::SafeArea(GetScene()), UiRect(0, 0, 720, 1280));
    engine->SetSafeArea(UiRect(0, 0, 720, 1200));
    EXPECT_EQ(UiScreen::SafeArea(GetScene()), UiRect(0, 0, 720, 1200));
    // Another engine's device does not reach this one.
    EXPECT_EQ(UiScreen::SafeArea(test::MakeEngine()->ActiveScene()), UiRect(0, 0, 1280, 720));
    engine->SetSafeArea(std::nullopt);
    EXPECT_EQ(UiScreen::SafeArea(GetScene()).height, 1280.0f);
}

} // namespace
} // namespace vesk
