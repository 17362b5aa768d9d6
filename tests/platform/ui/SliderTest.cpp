/*
 * Checks that a slider keeps its value in range, tells listeners about changes, shows the value
 * through its fill and handle, and takes it from pointer input and files. The fixture builds the
 * slider's tree under a canvas, hands it the fill and handle rects and records in changes what its
 * listener hears. Tests set values directly or feed pointer samples to an EventSystem, then read
 * the value or the rects back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/data/SceneFile.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

using test::RectNear;

// A 400 x 40 slider centred on the screen; its fill area and handle area fill it.
class SliderTest : public test::UiFixture {
protected:
    // The base SetUp has to run before anything is built. The listener goes on last, so nothing
    // from the wiring is recorded. The body covers x 340 to 740 on the 1080 wide screen, which the
    // pixel numbers in the tests come from.
    void SetUp() override {
        UiFixture::SetUp();
        Canvas& canvas = MakeCanvas();
        RectTransform& body = MakeBox("Slider", canvas, {0, 0}, {400, 40});
        body.GetGameObject().AddComponent<Image>();
        RectTransform& fillArea = MakeRect("Fill Area", body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = &MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        RectTransform& handleArea = MakeRect("Handle Slide Area", body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        handle = &MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
        slider = body.GetGameObject().AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->AddValueChangedListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedWhenWhole) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // In the 0.5 to 3.5 rows, 9 ends at 3: clamping to 3.5 and then rounding would give 4, which
    // is out of range.
    const Case cases[] = {
        {0, 10, false, -5, 0},   {0, 10, false, 15, 10},   {0, 10, false, 3.3f, 3.3f},
        {0, 10, true, 3.6f, 4},  {0, 10, true, 2.5f, 2},   // halves to even
        {0.5f, 3.5f, true, 0.2f, 1}, {0.5f, 3.5f, true, 9, 3}, // whole values inside the range
        {10, 0, false, 20, 10},  // a reversed range is put in order
    };
    for (const Case& c : cases) {
        slider->SetRange(c.min, c.max);
        slider->SetWholeNumbers(c.whole);
        // Set last, once this case's range and rounding are in force, since one slider serves all
        // the cases.
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
    }
}

TEST_F(SliderTest, ListenersHearEachChangeOnce) {
    slider->SetRange(0, 10);
    // Drops whatever SetRange may have reported, so the list below is exact.
    changes.clear();
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(40);
    slider->SetValueWithoutNotify(2);
    // The second 4 is no change, 40 is heard as the clamped 10, and the silent 2 is stored but not
    // heard.
    EXPECT_EQ(changes, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    const int id = slider->AddValueChangedListener([this](float) { changes.push_back(-1); });
    slider->RemoveValueChangedListener(id);
    slider->SetValue(3);
    EXPECT_EQ(changes.back(), 3);
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
    slider->SetRange(0, 4);
    slider->SetValue(1);
    // 1 of 4 is a quarter of 400, so the fill ends, and the handle sits, at 340 + 100 = 440.
    EXPECT_TRUE(RectNear(fill->ScreenRect(), {340, 940, 100, 40}));
    EXPECT_NEAR(handle->GetTransform().Position().x, 440.0f, 1e-3f);
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_TRUE(RectNear(fill->ScreenRect(), {640, 940, 100, 40}));
    EXPECT_NEAR(handle->GetTransform().Position().x, 640.0f, 1e-3f);

    // A Filled image as the fill gets its fill amount instead of new anchors.
    Image& image = *fill->GetGameObject().AddComponent<Image>();
    image.imageType = ImageType::Filled;
    slider->SetValue(3);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_EQ(image.fillOrigin, FillOrigin::Right);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValue) {
    EventSystem system(&engine->Scenes());
    slider->SetRange(0, 100);
    system.Feed({kMousePointerId, {440, 960}, true}); // a quarter along the track
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    system.Feed({kMousePointerId, {640, 960}, true});
    EXPECT_FLOAT_EQ(slider->Value(), 75);
    system.Feed({kMousePointerId, {2000, 960}, true}); // dragged past the end
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    // The release ends the drag, so the next press is a new one, made on a slider that is no
    // longer interactable.
    system.Feed({kMousePointerId, {2000, 960}, false});

    slider->interactable = false;
    system.Feed({kMousePointerId, {440, 960}, true});
    EXPECT_FLOAT_EQ(slider->Value(), 100);
}

TEST_F(SliderTest, AReversedRangeInAFileIsReportedAndSwapped) {
    test::LogCapture log;
    SceneFile::ReadScene(nlohmann::json::parse(R"({"objects": [{"name": "Volume", "components": [
        {"type": "Slider", "minValue": 10, "maxValue": 0, "value": 30, "wholeNumbers": true, "direction": "BottomToTop"}]}]})"),
                         GetScene(), "Settings.json", nullptr);
    const Slider& loaded = *GetScene().Find("Volume")->GetComponent<Slider>();
    EXPECT_TRUE(log.Contains("Slider on 'Volume': maxValue is below minValue"));
    EXPECT_FLOAT_EQ(loaded.MinValue(), 0);
    EXPECT_FLOAT_EQ(loaded.MaxValue(), 10);
    // The value is limited to the range as swapped, so 30 ends at the new maximum of 10.
    EXPECT_FLOAT_EQ(loaded.Value(), 10);
    EXPECT_EQ(loaded.Direction(), SliderDirection::BottomToTop);
}

} // namespace
} // namespace vesk
