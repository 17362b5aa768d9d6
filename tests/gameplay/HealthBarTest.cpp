/*
 * Checks that a health bar keeps a slider and a tinted image in step with a health component. The
 * fixture builds a unit with 10 points and a bar watching it, then runs one frame before the test
 * body. Tests change the points or the maximum, or switch the bar off, then read the slider and
 * fill colour at once, without another frame. The last test builds the same wiring from scene JSON
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "gameplay/HealthBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/gameplay/GameplayFixture.h"
#include "utilities/Health.h"

namespace vesk {
namespace {

class HealthBarTest : public test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        GameObject& unit = scene().CreateObject("Unit");
        // Off while the maximum is set, so that activation already sees 10 points; the bar below
        // is wired up the same way.
        unit.SetActive(false);
        health = unit.AddComponent<Health>();
        health->_maxPoints = 10;
        unit.SetActive(true);
        GameObject& o = scene().CreateObject("Bar");
        o.SetActive(false);
        slider = o.AddComponent<Slider>();
        bar = o.AddComponent<HealthBar>();
        bar->targetHealth = health;
        // Red when empty, green when full.
        bar->gradient = Gradient({{Color{1, 0, 0, 1}, 0}, {Color{0, 1, 0, 1}, 1}}, {{1, 0}, {1, 1}});
        fill = scene().CreateObject("Fill").AddComponent<Image>();
        bar->fill = fill;
        o.SetActive(true);
        engine->RunFrames(1);
    }
    // The fill's colour against the gradient at `fraction`.
    void ExpectFill(float fraction) {
        // The gradient runs linearly from red to green, so 7 of 10 points gives red 0.3 and green
        // 0.7.
        EXPECT_NEAR(fill->color.r, 1 - fraction, 1e-4f);
        EXPECT_NEAR(fill->color.g, fraction, 1e-4f);
    }

    Health* health = nullptr;
    Slider* slider = nullptr;
    HealthBar* bar = nullptr;
    Image* fill = nullptr;
};

TEST_F(HealthBarTest, StartsFullAndFollowsThePoints) {
    EXPECT_EQ(slider->MaxValue(), 10);
    EXPECT_EQ(slider->Value(), 10);
    ExpectFill(1);
    health->ApplyDamage(nullptr, 3);
    EXPECT_EQ(slider->Value(), 7);
    ExpectFill(0.7f);
}

TEST_F(HealthBarTest, TheValueIsClampedToTheOldRangeBeforeTheMaximumChanges) {
    health->SetMaxPoints(20, false);
    health->Heal(15); // 25 points: the slider stops at its old maximum of 10
    EXPECT_EQ(slider->MaxValue(), 20);
    EXPECT_EQ(slider->Value(), 10);
    // The clamped value 10 over the new maximum 20 gives one half.
    ExpectFill(0.5f);
}

TEST_F(HealthBarTest, ASwitchedOffBarStopsFollowing) {
    bar->GetGameObject().SetActive(false);
    health->ApplyDamage(nullptr, 5);
    EXPECT_EQ(slider->Value(), 10);
    // Switching the bar off also drops its subscription, which is why 5 points of damage leave the
    // slider at 10.
    EXPECT_EQ(health->PointsChanged.Count(), 0u);
}

TEST_F(HealthBarTest, ABarWithoutAHealthIsReportedOnce) {
    test::LogCapture log;
    bar->GetGameObject().SetActive(false);
    bar->targetHealth = nullptr;
    for (int i = 0; i < 3; ++i) {
        bar->GetGameObject().SetActive(true);
        bar->GetGameObject().SetActive(false);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"HealthBar on 'Bar': targetHealth is not set; the bar shows nothing"});
}

TEST_F(HealthBarTest, ASceneFileSetsTheHealthAndItsBar) {
    UseAssetFolder();
    std::filesystem::create_directories(root / "data");
    Write("data/Tough.json", R"({"maxPoints": 40})");
    // Gradient keys in JSON put the time first, so [0, 1, 0, 0] is red at 0; the C++ initialiser
    // in SetUp puts the colour first.
    LoadScene("Bars", R"({"objects": [
        {"name": "Unit", "components": [{"type": "Health", "_maxPoints": 10, "isHealthDataMode": true,
                                          "_healthData": {"asset": "data/Tough.json"}, "_isGrayFadeout": true}]},
        {"name": "Fill", "components": [{"type": "Image"}]},
        {"name": "Bar", "components": [{"type": "Slider"},
            {"type": "HealthBar", "targetHealth": {"ref": "Unit", "component": "Health"},
             "fill": {"ref": "Fill", "component": "Image"},
             "gradient": {"colors": [[0, 1, 0, 0], [1, 0, 1, 0]], "alphas": [[0, 1], [1, 1]]}}]}]})");
    engine->RunFrames(1);
    Health& h = *scene().Find("Unit")->GetComponent<Health>();
    Slider& s = *scene().Find("Bar")->GetComponent<Slider>();
    EXPECT_TRUE(h._isGrayFadeout);
    EXPECT_EQ(h.CurrentPoints(), 40) << "the asset's maximum";
    h.ApplyDamage(nullptr, 10);
    EXPECT_EQ(s.MaxValue(), 40);
    EXPECT_EQ(s.Value(), 30);
    // 30 of 40 points is 0.75, which is also the green share.
    EXPECT_NEAR(scene().Find("Fill")->GetComponent<Image>()->color.g, 0.75f, 1e-4f);
}

} // namespace
} // namespace vesk
