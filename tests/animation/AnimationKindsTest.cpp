/*
 * Plays fade, sprite, movement, rotation, jump, punch and scale animations inside a running engine
 * and checks the values they leave on their targets. Tests that need several components on one
 * object keep that object inactive until its fields are set; the others pass a setup function to
 * Add. Restart, Play or switching the object on then starts the tween, and Seconds or RunFrames
 * moves time forward before the result is read. Pausing CurrentTween shows which of several
 * parallel tweens is the animation's own: that value freezes while the others go on.
 */
#include <algorithm>

#include "animation/AvoidChildrenFade.h"
#include "animation/FadeAnimation.h"
#include "animation/JumpAnimation.h"
#include "animation/MovementAnimation.h"
#include "animation/PunchAnimation.h"
#include "animation/RotateAnimation.h"
#include "animation/ScaleAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "utilities/GameplaySugar.h"
#include "platform/ui/Image.h"
#include "tests/animation/AnimationFixture.h"
#include "tests/core/ErrorText.h"

namespace vesk {
namespace {

using Mode = AnimationPlayMode;

class AnimationKindsTest : public test::AnimationFixture {
protected:
    // Gives the image an object of its own under `parent`, so that a marker can be put on one
    // image without touching its siblings.
    Image& ImageOn(const std::string& name, Transform* parent) {
        return *S().CreateObject(name, parent).AddComponent<Image>();
    }
};

TEST_F(AnimationKindsTest, FadeControlsTheFirstGraphicAndSkipsMarkedChildren) {
    GameObject& root = S().CreateObject("Panel");
    // Inactive while it is put together, so the fade first wakes up with its images, markers and
    // fields in place.
    root.SetActive(false);
    Image& own = *root.AddComponent<Image>();
    root.AddComponent<AvoidChildrenFade>(); // never shields the fade's own object
    Image& a = ImageOn("A", &root.GetTransform());
    Image& b = ImageOn("B", &root.GetTransform());
    Image& shielded = ImageOn("Shielded", &root.GetTransform());
    shielded.GetGameObject().AddComponent<AvoidChildrenFade>();
    Image& grandchild = ImageOn("Inner", &shielded.GetTransform());
    auto* fade = root.AddComponent<FadeAnimation>();
    fade->_playMode = Mode::PlayByScript;
    fade->to = 0;
    fade->duration = 0.5f;
    root.SetActive(true);

    fade->Restart();
    Seconds(0.25f);
    // Halfway through the 0.5 s fade only the animation's own tween is stopped. The next 0.5 s let
    // independent tweens finish, so a value that stays between 0 and 1 belongs to the paused one.
    fade->CurrentTween().Pause();
    const float frozen = own.color.a;
    Seconds(0.5f);
    EXPECT_EQ(own.color.a, frozen) << "the animation's tween is the first graphic's";
    EXPECT_GT(frozen, 0);
    EXPECT_LT(frozen, 1);
    EXPECT_EQ(a.color.a, 0) << "the other graphics fade by themselves";
    EXPECT_EQ(b.color.a, 0);
    EXPECT_EQ(shielded.color.a, 1) << "shielded by its own marker";
    EXPECT_EQ(grandchild.color.a, 0) << "the marker shields its own object only";
}

TEST_F(AnimationKindsTest, FadeFromStartsAtOnceAndNothingToFadeIsAnError) {
    GameObject& label = S().CreateObject("Label");
    Image& image = *label.AddComponent<Image>();
    auto& fade = Add<FadeAnimation>("Fade", [&](FadeAnimation& f) {
        f._playMode = Mode::PlayByScript;
        f._isFrom = true;
        // With _isFrom set, `to` is the alpha the fade starts from, and the end is the alpha the
        // image had before: here 0.25 up to 1.
        f.to = 0.25f;
        f.SetTarget(&label.GetTransform());
    });
    fade.ReInit(true);
    EXPECT_EQ(image.color.a, 0.25f) << "the start value is applied at once";
    fade.Play();
    Seconds(0.6f);
    EXPECT_EQ(image.color.a, 1);

    auto& nothing = Add<FadeAnimation>("Nothing", [](FadeAnimation& f) { f._playMode = Mode::PlayByScript; });
    // The only graphic below this object carries the marker, which leaves the fade without a
    // candidate. The error must come without changing the shielded image.
    Image& hidden = ImageOn("Hidden", &nothing.GetTransform());
    hidden.GetGameObject().AddComponent<AvoidChildrenFade>();
    EXPECT_EQ(test::ErrorText([&] { nothing.InitAnimation(); }),
              "Can`t fade because there is no maskable or SpriteRenderer!");
    EXPECT_EQ(hidden.color.a, 1);
}

TEST_F(AnimationKindsTest, FadeOfASpriteAloneOrBesideGraphics) {
    GameObject& star = S().CreateObject("Star");
    star.SetActive(false);
    SpriteRenderer& sprite = *star.AddComponent<SpriteRenderer>();
    auto* fade = star.AddComponent<FadeAnimation>();
    fade->_playMode = Mode::PlayByScript;
    fade->to = 0.2f;
    fade->duration = 0.5f;
    star.SetActive(true);
    fade->Restart();
    Seconds(0.25f);
    fade->CurrentTween().Pause();
    const float frozen = sprite.color.a;
    // Long enough to finish the fade if the pause had not caught it; the alpha would then be 0.2
    // and fail the strict comparison below.
    Seconds(0.5f);
    EXPECT_EQ(sprite.color.a, frozen) << "with no graphic the sprite's fade is the animation's tween";
    EXPECT_LT(frozen, 1);
    EXPECT_GT(frozen, 0.2f);

    // With a graphic as well, the graphic's fade is the animation's and the sprite fades by itself.
    GameObject& badge = S().CreateObject("Badge");
    badge.SetActive(false);
    SpriteRenderer& back = *badge.AddComponent<SpriteRenderer>();
    Image& label = ImageOn("Label", &badge.GetTransform());
    auto* both = badge.AddComponent<FadeAnimation>();
    both->_playMode = Mode::PlayByScript;
    both->to = 0.2f;
    both->duration = 0.5f;
    badge.SetActive(true);
    both->Restart();
    Seconds(0.25f);
    both->CurrentTween().Pause();
    // The sprite gets 0.25 + 0.5 s in total, more than its 0.5 s fade, and arrives at 0.2 although
    // the animation's tween stands still.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(back.color.a, 0.2f);
    EXPECT_GT(label.color.a, 0.2f);
}

TEST_F(AnimationKindsTest, PlayAllPlaysEachAnimationSkippingMissingOnes) {
    auto mover = [](MovementAnimation& m) {
        m._playMode = Mode::PlayByScript;
        // Outside end point mode the destination is `to` units along _axis, here (2, 0, 0).
        m.isEndPointModee = false;
        m._axis = Axis::X;
        m.to = 2;
    };
    auto& a = Add<MovementAnimation>("A", mover);
    auto& b = Add<MovementAnimation>("B", mover);
    Seconds(0.6f);
    ASSERT_EQ(a.Target().Position(), glm::vec3(0)) << "played by script only";
    // The null entry stands between two real ones, so stopping at it instead of stepping over it
    // would leave B unmoved.
    GameplaySugar::PlayAll(std::vector<VeskAnimation*>{&a, nullptr, &b});
    Seconds(1.2f);
    EXPECT_EQ(a.Target().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(b.Target().Position(), glm::vec3(2, 0, 0));
}

TEST_F(AnimationKindsTest, MovementAxisModeAndHalfMode) {
    auto& up = Add<MovementAnimation>("Up", [](MovementAnimation& m) {
        m.isEndPointModee = false;
        m._axis = Axis::Y;
        m.to = 3;
    });
    EXPECT_EQ(up.CalculatedDestination(), glm::vec3(0, 3, 0));
    Seconds(0.6f);
    EXPECT_EQ(up.Target().Position(), glm::vec3(0, 3, 0));

    // Half mode steps back by the destination; the first build then recomputes the destination
    // and the duration, so that tween goes to the plain destination in the plain duration.
    auto& half = Add<MovementAnimation>("Half", [](MovementAnimation& m) {
        m._endPoint = {2, 0, 0};
        m._isHalf = true;
        m._ease = Ease::Linear;
    });
    EXPECT_EQ(half.Target().Position(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(half.CalculatedDuration(), 0.5f);
    // The linear tween covers the 4 units from -2 to 2 in 0.5 s, which is 8 units per second;
    // after 0.25 s it stands at -2 + 2 = 0. The tolerance allows for frame steps.
    Seconds(0.25f);
    EXPECT_NEAR(half.Target().Position().x, 0, 0.1f);
    Seconds(0.35f);
    EXPECT_EQ(half.Target().Position(), glm::vec3(2, 0, 0));
}

TEST_F(AnimationKindsTest, RotationTurnsBeyond360AndRandomnessUsesTheBox) {
    auto& spin = Add<RotateAnimation>("Spin", [](RotateAnimation& r) {
        r.isEndPointMode = false;
        r.to = 270;
        r._ease = Ease::Linear;
        r.duration = 1;
    });
    // Half of a linear 270 degree turn is 135. The short way to the same orientation would be -90,
    // and would show -45 here.
    Seconds(0.5f);
    EXPECT_NEAR(spin.Target().EulerAngles().z, 135, 0.5f) << "the long way, not -90";
    Seconds(0.6f);
    EXPECT_NEAR(spin.Target().EulerAngles().z, 270, 1e-2f);

    auto& random = Add<RotateAnimation>("Random", [](RotateAnimation& r) {
        r._playMode = Mode::PlayByScript;
        r.isEndPointMode = false;
        r.isRandomnessSupported = true;
        r._to = {45, 45};
        // Two equal corners leave the random draw one possible result. The 45 degree range in _to
        // is there to give a different answer if the axis were used.
        r._endPoint = r._endPoint2 = {10, 20, 30};
    });
    EXPECT_EQ(random.CalculatedDestination(), glm::vec3(10, 20, 30)) << "the box, not the axis";
}

TEST_F(AnimationKindsTest, JumpSetEndPointRebuildsAtOnceAndIsUsedExactly) {
    test::LogCapture log;
    auto& jump = Add<JumpAnimation>("Jumper", [](JumpAnimation& j) {
        j._playMode = Mode::PlayByScript;
        j.isRandomnessSupported = true;
        j._endPoint = {10, 0, 10};
        j._endPoint2 = {20, 0, 20};
        j._power = {1, 2};
        j._steps = {2, 3};
    });
    // Counts the captured log entries whose second part is exactly "to". It reads the log anew on
    // each call, so the same lambda serves before and after SetEndPoint.
    auto toLines = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) { return l.second == "to"; });
    };
    jump.InitAnimation();
    EXPECT_EQ(toLines(), 1) << "a random end point is logged";
    // Keeps the handle of the first tween, so that the comparison after SetEndPoint can tell a new
    // tween from the old one.
    const Tween before = jump.CurrentTween();
    jump.SetEndPoint({5, 0, 0});
    EXPECT_NE(jump.CurrentTween(), before) << "rebuilt at once";
    EXPECT_EQ(toLines(), 1) << "a custom end point is not drawn";
    float highest = 0;
    jump.Restart();
    // Height is sampled frame by frame because the jump is back at y = 0 when it ends. The power
    // is drawn from 1 to 2, so the peak cannot exceed 2; the lower bound is 0.9 rather than 1
    // because a frame may miss the exact top.
    for (int i = 0; i < 40; ++i) {
        engine->RunFrames(1);
        highest = std::max(highest, jump.Target().Position().y);
    }
    EXPECT_EQ(jump.Target().Position(), glm::vec3(5, 0, 0));
    EXPECT_GE(highest, 0.9f);
    EXPECT_LE(highest, 2.0f);
}

TEST_F(AnimationKindsTest, RepeatedPunchesNeverGrowTheObject) {
    auto& punch = Add<PunchAnimation>("Icon", [](PunchAnimation& p) {
        p._playMode = Mode::PlayByScript;
        p.to = 0.5f;
        p.duration = 0.3f;
        p._vibratio = 5;
        p._elasity = 1;
    });
    punch.GetTransform().SetLocalScale(glm::vec3(2));
    float highest = 0;
    // Each Restart after the first interrupts a punch that is only three frames old, and round 3
    // also rebuilds it in that state. Taking the displaced scale as the new resting scale would
    // add up from round to round. With a resting scale of 2 and a punch of 0.5 the limit stays
    // 2.5.
    for (int round = 0; round < 6; ++round) {
        if (round == 3) punch.ReInit(true);
        punch.Restart();
        for (int i = 0; i < 3; ++i) {
            engine->RunFrames(1);
            highest = std::max(highest, punch.GetTransform().LocalScale().x);
        }
    }
    Seconds(0.5f);
    EXPECT_LE(highest, 2.5f + 1e-4f);
    EXPECT_EQ(punch.GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(AnimationKindsTest, ScaleFromStartsAtToAndEndsAtTheUniformXScale) {
    GameObject& o = S().CreateObject("Grow");
    o.SetActive(false);
    // Unequal axes reveal which one counts: the end is 3 on every axis, so y and z do not return
    // to 1.
    o.GetTransform().SetLocalScale({3, 1, 1});
    auto* s = o.AddComponent<ScaleAnimation>();
    s->_isFrom = true;
    s->to = 0.5f;
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.5f));
    Seconds(0.6f);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(3));
}

// Scale and punch draw their end value first and their duration second, whatever order the
// compiler evaluates call arguments in.
template <class Kind>
void ExpectEndDrawnBeforeDuration(Kind& kind) {
    const glm::vec2 toRange{2, 3}, durationRange{10, 20};
    // The same seed gives the same sequence, so the two draws recorded here are the ones ReInit
    // has to repeat. Nothing else may draw between the second Seed and ReInit.
    VeskMath::Seed(5);
    const float firstDraw = VeskMath::RandomFloat(toRange);
    const float secondDraw = VeskMath::RandomFloat(durationRange);
    kind.isRandomnessSupported = true;
    kind._to = toRange;
    kind._duration = durationRange;
    VeskMath::Seed(5);
    kind.ReInit(true);
    // Both ranges are positive, which matters for `to`: a negative end value would be drawn again
    // on this read and no longer match the first draw.
    EXPECT_FLOAT_EQ(kind.CalculatedTo(), firstDraw) << kind.TypeLabel();
    EXPECT_FLOAT_EQ(kind.CalculatedDuration(), secondDraw) << kind.TypeLabel();
}

TEST_F(AnimationKindsTest, ScaleAndPunchDrawTheEndValueBeforeTheDuration) {
    const auto byScript = [](VeskAnimation& a) { a._playMode = Mode::PlayByScript; };
    ExpectEndDrawnBeforeDuration(Add<ScaleAnimation>("Grow", byScript));
    ExpectEndDrawnBeforeDuration(Add<PunchAnimation>("Pop", byScript));
}

} // namespace
} // namespace vesk
