/*
 * Loads small scenes from JSON text and runs a headless-style engine frame by frame to check how
 * TweenAnimation components move, turn, scale and colour their objects. Load builds the scene
 * text, reads it into the active scene and hands back the object; Run advances the engine; the
 * assertions then read the transform, image or material that the tween wrote to. Times are chosen
 * against frames of 1/60 s, so a check either falls on a known fraction of a pass or a few frames
 * past its end. Later tests cover restarting, switching off, destruction and the errors raised for
 * bad files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/LoadError.h"
#include "platform/data/SceneFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { engine = test::MakeEngine(); }

    // An object named `name` read from a scene file with the given components (a JSON array).
    GameObject& Load(const std::string& components, const std::string& name = "A", bool active = true) {
        // The pieces are pasted in without escaping, so `components` must itself be valid JSON and
        // `name` must hold no quotes.
        const std::string text = R"({"objects": [{"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
                                 R"(, "components": )" + components + "}]}";
        SceneFile::ReadScene(nlohmann::json::parse(text), engine->ActiveScene(), "scenes/Tweens.json", nullptr);
        const std::vector<GameObject*> roots = engine->ActiveScene().RootObjects();
        // Reading adds to the scene rather than replacing it, so the search runs from the back and
        // takes the last root with this name. The result is dereferenced without a check; a failed
        // read has to throw before this line, as the bad-value test expects.
        return **std::find_if(roots.rbegin(), roots.rend(), [&](GameObject* o) { return o->Name() == name; });
    }
    // Runs whole frames of 1/60 s for `seconds`.
    void Run(float seconds) { engine->RunFrames(int(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<Engine> engine;
};

struct EaseCase {
    const char* ease;
    float halfway; // eased progress at half the duration
};

TEST_F(TweenAnimationTest, AMoveReachesItsEndAtItsDurationAlongItsEase) {
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic gives 0.5 cubed = 0.125, so x
    // should stand at 3 and at 0.5 on the way to 4.
    for (const EaseCase& c : {EaseCase{"Linear", 0.5f}, EaseCase{"OutQuad", 0.75f}, EaseCase{"InCubic", 0.125f}}) {
        SCOPED_TRACE(c.ease);
        GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [4, 0, 0], "duration": 1,
                                  "ease": ")" + std::string(c.ease) + R"("}])");
        TweenAnimation& a = *o.GetComponent<TweenAnimation>();
        Run(0.5f);
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, 4 * c.halfway, 1e-3f);
        EXPECT_TRUE(a.IsPlaying());
        // These 31 frames make 61 in all, one more than the 60 of the pass, so rounding in the
        // summed frame times cannot leave the tween just short of its end.
        Run(0.52f);
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(4, 0, 0));
        EXPECT_FALSE(a.IsPlaying()) << "one pass, then done";
        // The next round loads another object under the same name, so this one goes first.
        DestroyImmediate(o);
    }
}

TEST_F(TweenAnimationTest, EachKindEndsOnItsValue) {
    // Four tweens share one object and run side by side, since each writes a different property.
    // The Image is there for the fade, which must change the alpha alone and leave the other
    // channels at 1.
    GameObject& o = Load(R"([{"type": "Image", "color": [1, 1, 1, 1]},
        {"type": "TweenAnimation", "animationType": "Rotate", "to": [0, 0, 90], "duration": 0.5},
        {"type": "TweenAnimation", "animationType": "Scale", "to": [2, 3, 1], "duration": 0.5},
        {"type": "TweenAnimation", "animationType": "Move", "to": [0, 1, 0], "relative": true, "duration": 0.5},
        {"type": "TweenAnimation", "animationType": "Fade", "toAlpha": 0.25, "duration": 0.5}])");
    o.GetTransform().SetLocalPosition({5, 5, 5}); // before the tweens read their start
    Run(0.6f);
    const Transform& t = o.GetTransform();
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 1));
    EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 6, 5)) << "relative: moved by `to`";
    EXPECT_EQ(o.GetComponent<Image>()->color, Color(1, 1, 1, 0.25f));

    GameObject& disc = Load(R"([{"type": "MeshRenderer", "material": {"color": [0, 0, 0]}},
        {"type": "TweenAnimation", "animationType": "Color", "toColor": [1, 0.5, 0, 1], "duration": 0.5, "ease": "Linear"},
        {"type": "TweenAnimation", "animationType": "PunchScale", "to": [0.5, 0.5, 0.5], "duration": 0.5}])", "Disc");
    // 15 frames are half of the 0.5 s pass, so a linear red from 0 to 1 stands at 0.5. The punch
    // is only checked for having moved the scale, not for a particular value on its way.
    Run(0.25f);
    EXPECT_NEAR(disc.GetComponent<MeshRenderer>()->material.color.r, 0.5f, 1e-3f);
    EXPECT_NE(disc.GetTransform().LocalScale(), glm::vec3(1));
    Run(0.35f);
    EXPECT_EQ(disc.GetComponent<MeshRenderer>()->material.color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(disc.GetTransform().LocalScale(), glm::vec3(1)) << "a punch settles back on its start";
}

TEST_F(TweenAnimationTest, LoopsRepeatAndYoyoComesBack) {
    // The first object scales up and back in two passes (1 s), the second repeats a move three
    // times (1.5 s), and the third has no end.
    GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Scale", "to": [2, 2, 2], "duration": 0.5,
                              "ease": "Linear", "loops": 2, "loopType": "Yoyo"}])");
    GameObject& r = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 0.5,
                              "ease": "Linear", "loops": 3}])", "R");
    GameObject& f = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 0.5,
                              "loops": -1, "loopType": "Yoyo"}])", "F");
    Run(0.25f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-3f);
    Run(0.25f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 2, 1e-3f);
    // At 0.75 s both finite tweens are halfway through their second pass: the yoyo runs from 2
    // back to 1 and stands at 1.5, while the restarting move runs from 0 to 1 again and stands at
    // 0.5.
    Run(0.25f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-3f) << "on its way back";
    EXPECT_NEAR(r.GetTransform().LocalPosition().x, 0.5f, 1e-3f) << "a restart pass starts again from 0";
    // Now at 1.25 s, past the end of the two yoyo passes but still inside the third pass of the
    // move. An even number of yoyo passes ends on the start, hence a scale of 1.
    Run(0.5f);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_FALSE(o.GetComponent<TweenAnimation>()->IsPlaying());
    EXPECT_TRUE(r.GetComponent<TweenAnimation>()->IsPlaying()) << "three passes take 1.5 s";
    Run(0.5f);
    EXPECT_EQ(r.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_FALSE(r.GetComponent<TweenAnimation>()->IsPlaying());
    Run(10);
    EXPECT_TRUE(f.GetComponent<TweenAnimation>()->IsPlaying()) << "-1 loops forever";
}

TEST_F(TweenAnimationTest, ADelayHoldsTheStartAndRealTimeIgnoresSlowMotion) {
    GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 0.5,
                              "delay": 0.5, "ease": "Linear"}])");
    GameObject& real = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 1,
                                 "ease": "Linear", "ignoreTimeScale": true}])", "Real");
    GameObject& game = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 1,
                                 "ease": "Linear"}])", "Game");
    engine->GetTime().SetTimeScale(0.5f);
    // 24 frames are 0.4 s of real time but 0.2 s of game time at half speed. The delay counts game
    // time as well, so the first object still has 0.3 s to wait.
    Run(0.4f);
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 0) << "still in its delay";
    EXPECT_NEAR(real.GetTransform().LocalPosition().x, 0.4f, 1e-3f);
    EXPECT_NEAR(game.GetTransform().LocalPosition().x, 0.2f, 1e-3f);
    engine->GetTime().SetTimeScale(1);
    Run(0.35f); // 0.2 + 0.35 = 0.55 s of game time: 0.05 s into the pass
    // 0.05 s of a 0.5 s linear pass is a tenth of the way to 1.
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 0.1f, 1e-3f);
}

TEST_F(TweenAnimationTest, AutoPlayStartsOnEnableAndSwitchingOffEndsItAtTheStart) {
    GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [2, 0, 0], "duration": 1,
                              "ease": "Linear"}])", "A", false);
    GameObject& manual = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [2, 0, 0], "duration": 1,
                                   "ease": "Linear", "autoPlay": false}])", "Manual");
    // The component can be reached and called while its object is inactive; what it must not do is
    // create a tween.
    TweenAnimation& a = *o.GetComponent<TweenAnimation>();
    Run(0.5f);
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 0) << "an inactive object plays nothing";
    EXPECT_EQ(manual.GetTransform().LocalPosition().x, 0) << "no autoPlay: nothing until Play";
    a.Play();
    EXPECT_FALSE(a.CurrentTween().IsActive()) << "Play while off does nothing";

    // Taken before either tween exists, so the later counts measure just the two animations of
    // this test.
    const int before = engine->Tweens().ActiveCount();
    o.SetActive(true);
    manual.GetComponent<TweenAnimation>()->Play();
    Run(0.5f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 1, 1e-3f);
    EXPECT_NEAR(manual.GetTransform().LocalPosition().x, 1, 1e-3f);
    EXPECT_EQ(engine->Tweens().ActiveCount(), before + 2);

    manual.GetComponent<TweenAnimation>()->Pause();
    o.SetActive(false);
    // Checked before another frame runs: switching off itself must put the start back and end the
    // tween.
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 0) << "back at its start";
    // The paused tween of the other object still counts as active, which is why one remains and
    // not zero.
    EXPECT_EQ(engine->Tweens().ActiveCount(), before + 1) << "its tween ended";
    Run(0.25f);
    EXPECT_NEAR(manual.GetTransform().LocalPosition().x, 1, 1e-3f) << "paused";

    // A pooled object moved while off starts from where it now stands.
    o.GetTransform().SetLocalPosition({10, 0, 0});
    o.SetActive(true);
    // Enabling reads a new start of 10, and halfway to the end value of 2 is 10 + (2 - 10) * 0.5 =
    // 6. Keeping the old start of 0 would give 1.
    Run(0.5f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 6, 1e-3f);
}

TEST_F(TweenAnimationTest, RestartPutsTheStartBackEvenAfterARelativeOrFromPlay) {
    GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "relative": true,
                              "duration": 0.5, "delay": 0.2},
                             {"type": "TweenAnimation", "animationType": "Scale", "to": [0, 0, 0], "from": true,
                              "duration": 0.5}])");
    // The two animations are told apart by their order in the file: the move is first, the scale
    // second.
    TweenAnimation& move = *o.GetComponents<TweenAnimation>()[0];
    TweenAnimation& pop = *o.GetComponents<TweenAnimation>()[1];
    // 0.1 s is inside the 0.2 s delay of the move, and a fifth of the way through the scale, which
    // runs from 0 back to the object's own 1.
    Run(0.1f);
    EXPECT_LT(o.GetTransform().LocalScale().x, 0.5f) << "from: starts at the end value";
    Run(1);
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1));
    // Done twice because a relative end worked out from the current position would add up: x would
    // finish at 2 and then at 3 instead of staying at 1.
    for (int i = 0; i < 2; ++i) {
        move.Restart();
        pop.Restart();
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(0)) << "put back at once";
        EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0));
        Run(0.1f);
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(0)) << "its delay runs again";
        Run(1);
        EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(1, 0, 0)) << "a relative end does not drift";
        EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1));
    }
}

TEST_F(TweenAnimationTest, ATweenNeverOutlivesItsObjectOrItsGraphic) {
    GameObject& o = Load(R"([{"type": "TweenAnimation", "animationType": "Move", "to": [1, 0, 0], "duration": 1, "loops": -1}])");
    GameObject& g = Load(R"([{"type": "Image"}, {"type": "TweenAnimation", "animationType": "Fade", "duration": 1, "loops": -1}])",
                         "G");
    GameObject& c = Load(R"([{"type": "TweenAnimation", "animationType": "Rotate", "to": [0, 90, 0], "duration": 1, "loops": -1}])",
                         "C");
    Run(0.2f);
    // The handles are copied out now, because after the destruction below there may be no
    // component left to ask for them.
    const Tween move = o.GetComponent<TweenAnimation>()->CurrentTween();
    const Tween fade = g.GetComponent<TweenAnimation>()->CurrentTween();
    const Tween turn = c.GetComponent<TweenAnimation>()->CurrentTween();
    ASSERT_TRUE(move.IsActive() && fade.IsActive() && turn.IsActive());

    // Three different things go away here: a whole object through its scene, only the image that a
    // fade writes to, and only the animation component. With endless loops none of the tweens
    // could have ended by itself.
    engine->ActiveScene().Destroy(o);
    DestroyImmediate(*g.GetComponent<Image>());
    DestroyImmediate(*c.GetComponent<TweenAnimation>());
    Run(0.5f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive()) << "the faded graphic is gone";
    EXPECT_FALSE(turn.IsActive()) << "the animation is gone";

    // Switching the faded object off once its graphic is gone touches nothing.
    g.SetActive(false);
    g.SetActive(true);
    // Switching back on is what normally starts an autoPlay animation, but with no image left to
    // fade no live tween may come of it.
    Run(0.2f);
    EXPECT_FALSE(g.GetComponent<TweenAnimation>()->CurrentTween().IsActive());
}

// One bad member of a component and the error it must raise. The member is JSON text that is
// pasted straight after the component's type.
struct BadField {
    const char* field;
    const char* pointer;
    // Only the beginning of the message is compared, so the list of eases can grow without
    // touching this table.
    const char* problem;
};

TEST_F(TweenAnimationTest, BadValuesInAFileFailNamingFileAndField) {
    const BadField cases[] = {
        {R"("duration": -1)", "/objects/0/components/0/duration", "expected a number in 0..3600, got -1"},
        {R"("delay": 1e6)", "/objects/0/components/0/delay", "expected a number in 0..3600, got 1000000"},
        {R"("loops": -2)", "/objects/0/components/0/loops", "expected an integer in -1..1000000, got -2"},
        {R"("vibrato": 0)", "/objects/0/components/0/vibrato", "expected an integer in 1..100, got 0"},
        {R"("ease": "Wobbly")", "/objects/0/components/0/ease", "unknown Ease \"Wobbly\" (expected one of: Linear, "},
        {R"("animationType": "Spin")", "/objects/0/components/0/animationType",
         "unknown TweenAnimationType \"Spin\" (expected one of: Move, Rotate, Scale, PunchScale, PunchPosition, Color, Fade)"},
    };
    for (const BadField& bad : cases) {
        SCOPED_TRACE(bad.field);
        try {
            // The type and the bad member are the whole component, so nothing else in the file can
            // be the cause of the error.
            Load(R"([{"type": "TweenAnimation", )" + std::string(bad.field) + "}]", "Bad");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "scenes/Tweens.json");
            EXPECT_EQ(e.JsonPath(), bad.pointer);
            EXPECT_TRUE(e.Problem().starts_with(bad.problem)) << e.Problem();
        }
        // The object's own name was readable, so this shows that a failure in one of its
        // components also takes the object back out of the scene.
        EXPECT_EQ(engine->ActiveScene().Find("Bad"), nullptr) << "nothing of the file is kept";
    }
}

TEST_F(TweenAnimationTest, AColourWithNothingToColourIsOneErrorNamingTheObject) {
    test::LogCapture log;
    GameObject& o = Load(R"([{"type": "TweenAnimation", "id": "glow", "animationType": "Color", "duration": 1}])", "Bare");
    // Twelve frames pass, so an error reported anew in each frame would show up in the count
    // below.
    Run(0.2f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Bare'"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(o.GetComponent<TweenAnimation>()->CurrentTween().IsActive());
}

} // namespace
} // namespace vesk
