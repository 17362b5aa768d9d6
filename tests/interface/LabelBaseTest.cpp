/*
 * Checks when polling labels redraw: a negative rate draws every frame, zero draws once, a
 * positive rate draws on a timer. Apart from the last case, which loads its labels from a scene
 * file, each test adds a component to the holder, sets its fields, then activates the holder and
 * steps the engine. A label that counts its own draws makes the schedule visible as text.
 */
#include <limits>
#include <string>
#include <vector>

#include "interface/FPSLabel.h"
#include "interface/FillBarBase.h"
#include "interface/LevelLabel.h"
#include "interface/MoneyLabel.h"
#include "tests/interface/ValueLabelFixture.h"

namespace vesk {
namespace {

/// A poller showing a counter, at a rate chosen by the test.
class CounterLabel : public LabelBase {
public:
    float rate = -1.0f;
    int reads = 0;
    float UpdateRate() const override { return rate; }

protected:
    // Every call counts as one draw, so the text itself tells how often the label was drawn.
    std::string GetText() override { return std::to_string(++reads); }
};

/// A bar showing whatever fraction the test sets.
class FractionBar : public FillBarBase {
public:
    float fraction = 0.0f;

protected:
    float Calculate() override { return fraction; }
};

class LabelBaseTest : public test::ValueLabelFixture {
protected:
    // Activate the holder only after the label's fields are set, since activation starts the
    // drawing.
    template <class T>
    T& AddLabel() {
        T* label = holder->AddComponent<T>();
        label->_label = text;
        return *label;
    }
    void SetPassedLevels(int passed) { CommonGameplayFacade::_db(engine->ActiveScene())->PassedLevels.SetValue(passed); }
};

TEST_F(LabelBaseTest, NegativeRateRedrawsEveryFrameAfterThePreText) {
    CounterLabel& label = AddLabel<CounterLabel>();
    label._preText = "n=";
    holder->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(text->text, "n=2") << "drawn once at the start and once in the first frame";
    engine->RunFrames(3);
    EXPECT_EQ(text->text, "n=5");
}

TEST_F(LabelBaseTest, ZeroRateDrawsOnceOnly) {
    CounterLabel& label = AddLabel<CounterLabel>();
    label.rate = 0;
    holder->SetActive(true);
    Seconds(1.0f);
    EXPECT_EQ(text->text, "1");
    EXPECT_EQ(label.reads, 1);
}

TEST_F(LabelBaseTest, PositiveRateRedrawsOnTheTimer) {
    CounterLabel& label = AddLabel<CounterLabel>();
    label.rate = 0.5f;
    holder->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(label.reads, 2) << "the start draw, then the first timed one after a start rate of 0";
    // The timer falls due at 0.5 s and 1.0 s, which makes reads 3 and 4; the extra 0.05 s keeps
    // frame rounding from hiding the second.
    Seconds(1.05f);
    EXPECT_EQ(label.reads, 4);
}

// The label shows the passed levels plus one, so 4 reads as "5". At 60 frames a second, 4 frames
// are about 0.07 s and 8 are about 0.13 s, on either side of the 0.1 s redraw.
TEST_F(LabelBaseTest, LevelLabelDrawsAtStartAndAgainATenthLater) {
    SetPassedLevels(4);
    AddLabel<LevelLabel>();
    holder->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(text->text, "5");
    SetPassedLevels(9);
    engine->RunFrames(3);
    EXPECT_EQ(text->text, "5") << "not redrawn before 0.1 s";
    engine->RunFrames(4);
    EXPECT_EQ(text->text, "10");
    SetPassedLevels(20);
    Seconds(2.0f);
    EXPECT_EQ(text->text, "10") << "the next redraw is 999 s away";
    Destroy(*holder);
    engine->RunFrames(2);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0) << "the timer goes with its label";
}

TEST_F(LabelBaseTest, FpsLabelShowsTheRateEveryQuarterSecond) {
    AddLabel<FPSLabel>();
    holder->SetActive(true);
    engine->RunFrames(2);
    EXPECT_EQ(text->text, "60");
    for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 30.0f);
    EXPECT_EQ(text->text, "60") << "0.1 s after the last redraw";
    // Eight frames of 1/30 s add up to 0.27 s, just past the quarter second.
    for (int i = 0; i < 5; ++i) engine->Frame(1.0f / 30.0f);
    EXPECT_EQ(text->text, "30");
}

TEST_F(LabelBaseTest, FillBarFollowsTheClampedFraction) {
    FractionBar* bar = holder->AddComponent<FractionBar>();
    Image* image = GetScene().CreateObject("Bar", &canvas->GetTransform()).AddComponent<Image>();
    bar->_image = image;
    holder->SetActive(true);
    // NaN needs its own case: it compares false with every number, so a plain clamp would let it
    // through.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f},
                                                        {1.5f, 1.0f},
                                                        {-0.5f, 0.0f},
                                                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [fraction, expected] : cases) {
        bar->fraction = fraction;
        engine->RunFrames(1);
        EXPECT_FLOAT_EQ(image->fillAmount, expected) << fraction;
    }
}

TEST_F(LabelBaseTest, LabelsTakeTheirSettingsFromTheSceneFile) {
    SetPassedLevels(2);
    CommonGameplayFacade::_db(engine->ActiveScene())->Money.SetValue(75);
    // References are written as object paths and the punch mode by its name. Money and levels are
    // set before the load, so the new scene's labels must show values that outlive the scene
    // change.
    Write("scenes/Hud.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Money", "components": [{"type": "Text"},
            {"type": "MoneyLabel", "_label": {"ref": "Canvas/Money"}, "_punchMode": "Both",
             "_numericAnimationDuration": 0.5, "_useDollarPostfix": false}]},
        {"name": "Level", "components": [{"type": "Text"},
            {"type": "LevelLabel", "_label": {"ref": "Canvas/Level"}, "_preText": "Level "}]}]}]})");
    engine->Scenes().LoadSceneNow("Hud");
    engine->RunFrames(1);
    auto* money = GetScene().Find("Canvas/Money")->GetComponent<MoneyLabel>();
    EXPECT_EQ(money->_punchMode, PunchMode::Both);
    EXPECT_EQ(GetScene().Find("Canvas/Level")->GetComponent<Text>()->text, "Level 3");
    // One second outlasts the 0.5 s count-up.
    Seconds(1.0f);
    EXPECT_EQ(money->_label->text, "75") << "counted up, no dollar";
}

} // namespace
} // namespace vesk
