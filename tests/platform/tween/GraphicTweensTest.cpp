/*
 * Runs the colour, fade and rect shortcuts through whole engine frames, checking values halfway
 * and at the end, then that tweens can be found by their graphic and stop once it is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/tween/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

TEST(GraphicTweens, ColourAlphaAndRectShortcutsEndWithTheirElement) {
    auto engine = test::MakeEngine();
    GameObject& o = engine->ActiveScene().CreateObject("Badge");
    Image& image = *o.AddComponent<Image>();
    RectTransform& rect = RectTransform::Of(o);
    rect.SetAnchoredPosition({10, 10});

    GraphicTweens::Color(image, Color(1, 0, 0, 0.5f), 0.5f).SetEase(Ease::Linear);
    GraphicTweens::AnchorPos(rect, {30, -10}, 0.5f).SetEase(Ease::Linear);
    GraphicTweens::SizeDelta(rect, {200, 50}, 0.5f);
    // 15 frames are half of the 0.5 seconds at 60 frames a second: alpha is halfway from 1 to 0.5,
    // and x halfway from 10 to 30.
    engine->RunFrames(15);
    EXPECT_NEAR(image.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 20, 1e-2f);
    // 35 frames in total pass the 30 needed, so the end values can be compared exactly.
    engine->RunFrames(20);
    EXPECT_EQ(image.color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(30, -10));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(200, 50));

    Tween fade = GraphicTweens::Fade(image, 0, 1);
    engine->RunFrames(10);
    // The fade starts from the 0.5 left by the colour tween.
    EXPECT_LT(image.color.a, 0.5f);
    EXPECT_EQ(image.color.r, 1) << "the colour is left alone";
    EXPECT_EQ(engine->Tweens().KillByTarget(&image), 1) << "tagged with the graphic";

    fade = GraphicTweens::Fade(image, 0, 1);
    engine->RunFrames(1);
    DestroyImmediate(image);
    // Gives the tweens one more update in which to drop the destroyed target.
    engine->RunFrames(1);
    EXPECT_FALSE(fade.IsActive()) << "a destroyed graphic ends its tweens";
}

} // namespace
} // namespace vesk
