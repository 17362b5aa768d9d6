#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/WorldAnchor.h"
#include "tests/platform/ui/UiFixture.h"

namespace vesk {
namespace {

class WorldAnchorTest : public test::UiFixture {
protected:
    struct Label {
        GameObject* rider;
        RectTransform* rect;
        Text* text;
        WorldAnchor* anchor;
    };

    void SetUp() override {
        UiFixture::SetUp();
        GameObject& eye = GetScene().CreateObject("Main Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = eye.AddComponent<Camera>();
    }

    // A rider at `at` with a 100 x 40 label on its own canvas, keeping clear of the others.
    Label MakeLabel(glm::vec3 at, int priority = 0) {
        const std::string name = "Rider" + std::to_string(labels.size());
        GameObject& rider = GetScene().CreateObject(name);
        rider.GetTransform().SetPosition(at);
        Canvas& canvas = *GetScene().CreateObject("Canvas", &rider.GetTransform()).AddComponent<Canvas>();
        RectTransform& rect = MakeBox("Label", canvas, {0, 0}, {100, 40});
        Text& text = *rect.GetGameObject().AddComponent<Text>();
        text.text = "1st";
        WorldAnchor& anchor = *rect.GetGameObject().AddComponent<WorldAnchor>();
        anchor._target = &rider.GetTransform();
        anchor._priority = priority;
        anchor._avoidOverlap = true;
        // The group is joined at switch-on, as a label loaded from a file does.
        rect.GetGameObject().SetActive(false);
        rect.GetGameObject().SetActive(true);
        labels.push_back({&rider, &rect, &text, &anchor});
        return labels.back();
    }

    // Every pair of shown labels is apart on the screen.
    void ExpectNoOverlap() {
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                if (!IsShown(labels[i]) || !IsShown(labels[j])) continue;
                const UiRect a = labels[i].rect->ScreenRect(), b = labels[j].rect->ScreenRect();
                EXPECT_TRUE(a.Intersect(b).IsEmpty()) << i << " and " << j << " overlap";
            }
    }
    static bool IsShown(const Label& l) { return l.rider->ActiveInHierarchy() && l.text->Enabled(); }
    int ShownCount() const {
        int n = 0;
        for (const Label& l : labels) n += IsShown(l);
        return n;
    }
    // The label's centre sits on its rider's screen point.
    bool AtItsPoint(const Label& l) const {
        const glm::vec3 p = camera->WorldToScreenPoint(l.rider->GetTransform().Position());
        const UiRect r = l.rect->ScreenRect();
        return std::abs(r.x + r.width / 2 - p.x) < 0.5f && std::abs(r.y + r.height / 2 - p.y) < 0.5f;
    }

    Camera* camera = nullptr;
    std::vector<Label> labels;
};

// A label hangs under a turning, moving rider through its own canvas: the canvas stays upright
// over the whole screen and the label sits over the rider's screen point, hidden behind the camera.
TEST_F(WorldAnchorTest, KeepsTheElementOverTheWorldPointAndHidesItBehindTheCamera) {
    GameObject& rider = GetScene().CreateObject("Rider");
    rider.GetTransform().SetPosition({2, 1, 0});
    rider.GetTransform().SetEulerAngles({0, 0, 30});
    GameObject& canvasObject = GetScene().CreateObject("LabelCanvas", &rider.GetTransform());
    Canvas& canvas = *canvasObject.AddComponent<Canvas>();
    RectTransform& label = MakeBox("Label", canvas, {0, 0}, {100, 40});
    Text& text = *label.GetGameObject().AddComponent<Text>();
    WorldAnchor& anchor = *label.GetGameObject().AddComponent<WorldAnchor>();
    anchor._target = &rider.GetTransform();
    anchor._worldOffset = {0, 2, 0};

    for (const glm::vec3 at : {glm::vec3(2, 1, 0), glm::vec3(-3, 0.5f, 4)}) {
        rider.GetTransform().SetPosition(at);
        engine->RunFrames(1);
        canvas.UpdateLayout();
        EXPECT_NEAR(std::abs(canvasObject.GetTransform().Rotation().w), 1.0f, 1e-5f) << "upright";
        const glm::vec3 expected = camera->WorldToScreenPoint(at + glm::vec3(0, 2, 0));
        const UiRect r = label.ScreenRect();
        EXPECT_NEAR(r.x + r.width / 2, expected.x, 0.5f) << at.x;
        EXPECT_NEAR(r.y + r.height / 2, expected.y, 0.5f) << at.x;
        EXPECT_TRUE(text.Enabled());
    }
    rider.GetTransform().SetPosition({0, 0, -20});
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "behind the camera";
    rider.GetTransform().SetPosition({0, 0, 5});
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled());
    // Depth 15 in front of the camera at z -10: within a limit of 20, beyond one of 12.
    anchor._maxDistance = 20.0f;
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled()) << "within the distance limit";
    anchor._maxDistance = 12.0f;
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "beyond the distance limit";
    anchor._maxDistance = 0.0f;
    engine->RunFrames(1);
    EXPECT_TRUE(text.Enabled()) << "0 sets no limit";
    anchor._target = nullptr;
    engine->RunFrames(1);
    EXPECT_FALSE(text.Enabled()) << "no target";
}

struct Layout {
    const char* what;
    std::vector<glm::vec3> riders; // the first carries the highest priority
    int shown;                     // labels left on the screen
    std::vector<int> unmoved;      // labels that keep their own point
};

// Riders bunched in every way a race start and an overtaking bring: the labels of the ones
// shown never meet, the first (the player's) never moves, and a label clear of all keeps its point.
TEST_F(WorldAnchorTest, LabelsThatAvoidOverlapNeverMeet) {
    const std::vector<Layout> layouts = {
        {"apart", {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}}, 3, {0, 1, 2}},
        // Lifted by 42 and 84 units (a label and a gap of 2 each); a third would need 126, past
        // the 120 allowed.
        {"one point", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 3, {0}},
        {"a row side by side", {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {-0.25f, 0, 0}, {0.75f, 0.1f, 0}}, 5, {0}},
        {"the first far behind the others", {{0, 0, 30}, {0, 0, 0}, {0.2f, 0, 1}, {-0.2f, 0.05f, 2}}, 4, {0}},
        {"a column up the screen", {{0, -0.5f, 0}, {0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}}, 4, {0}},
        {"two groups", {{-4, 0, 0}, {-4.2f, 0, 0}, {4, 0, 0}, {4.2f, 0, 0}}, 4, {0, 2}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        for (const Label& l : labels) GetScene().DestroyImmediate(*l.rider);
        labels.clear();
        for (size_t i = 0; i < layout.riders.size(); ++i) MakeLabel(layout.riders[i], i == 0 ? 1 : 0);
        engine->RunFrames(2);
        ExpectNoOverlap();
        EXPECT_EQ(ShownCount(), layout.shown);
        for (int i : layout.unmoved) {
            EXPECT_TRUE(AtItsPoint(labels[i])) << i;
            EXPECT_TRUE(IsShown(labels[i])) << i;
        }
    }
}

TEST_F(WorldAnchorTest, ALabelKeepsItsStackingWhileTheRidersTradePlaces) {
    const Label front = MakeLabel({0, 0, 0});
    const Label back = MakeLabel({0, 0, 2});
    engine->RunFrames(1);
    EXPECT_TRUE(AtItsPoint(front));
    EXPECT_GT(back.anchor->Lift(), 0.0f) << "the farther one gives way";
    // The other rider draws level and passes: the labels do not swap while they still meet.
    for (const float z : {1.0f, 0.0f, -1.0f, -2.0f}) {
        back.rider->GetTransform().SetPosition({0.05f, 0, z});
        engine->RunFrames(1);
        ExpectNoOverlap();
        EXPECT_TRUE(AtItsPoint(front)) << z;
        EXPECT_GT(back.anchor->Lift(), 0.0f) << z;
    }
    // Once apart, it comes back down to its own point.
    back.rider->GetTransform().SetPosition({5, 0, 0});
    engine->RunFrames(1);
    EXPECT_TRUE(AtItsPoint(back));
    EXPECT_EQ(back.anchor->Lift(), 0.0f);
}

TEST_F(WorldAnchorTest, ALabelLeavingTheGroupIsForgotten) {
    MakeLabel({0, 0, 0}, 1);
    const Label hidden = MakeLabel({0, 0, 0});
    const Label gone = MakeLabel({0, 0, 0});
    engine->RunFrames(1);
    hidden.rect->GetGameObject().SetActive(false);
    GetScene().DestroyImmediate(*gone.rider);
    labels.resize(1);
    const Label late = MakeLabel({0, 0, 0});
    engine->RunFrames(1);
    // Only the two live labels are placed: the late one is lifted once, by one label and the gap.
    EXPECT_TRUE(IsShown(late));
    EXPECT_NEAR(late.anchor->Lift(), 42.0f, 1e-3f);
}

TEST_F(WorldAnchorTest, AFarLabelFadesOutTowardItsDistanceLimit) {
    const Label l = MakeLabel({0, 0, 5}); // 15 in front of the camera
    l.anchor->_maxDistance = 20.0f;
    l.anchor->_fadeStart = 10.0f;
    engine->RunFrames(1);
    EXPECT_NEAR(l.text->fade, 0.5f, 1e-4f);
    UiDrawList list;
    list.Build(GetScene());
    ASSERT_FALSE(list.Quads().empty());
    EXPECT_NEAR(list.Quads()[0].color.a, 0.5f, 1e-4f) << "drawn faded; its own colour stays";
    EXPECT_FLOAT_EQ(l.text->color.a, 1.0f);
    l.rider->GetTransform().SetPosition({0, 0, -2});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(l.text->fade, 1.0f) << "nearer than the fade start";
    l.anchor->_fadeStart = 0.0f;
    l.rider->GetTransform().SetPosition({0, 0, 9});
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(l.text->fade, 1.0f) << "no fade start: no fading";
}

} // namespace
} // namespace vesk
