/*
 * Checks the labels that show a rider's place in the race, and the per-scene list of rivals behind
 * them. A place is one more than the number of other active riders whose world x is greater than
 * the label's. Tests move riders by setting x, run to a frame on which the label updates, and
 * compare the text, the crown and the label's scale. An ordinary label updates on every third
 * frame, which is why frame numbers such as 3 and 6 recur. The last two tests use the list
 * directly and pin down when it is gathered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameplaySettings.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "progression/LevelsSwitcher.h"
#include "ride/Enemy.h"
#include "ride/EzyScale.h"
#include "ride/Player.h"
#include "ride/RacePlaceLabel.h"
#include "tests/ride/RideFixture.h"

namespace vesk {
namespace {

// Riders here are bare objects: their unit components switch themselves off for lack of a body,
// which leaves only what the labels read, their objects' world x.
class RacePlaceLabelTest : public test::RideFixture {
protected:
    RacePlaceLabelTest() : RideFixture("place", test::PhysicsMode::Off) {}

    Enemy& Rival(float x) {
        GameObject& o = scene().CreateObject("Rival");
        o.GetTransform().SetPosition({x, 0, 0});
        return *o.AddComponent<Enemy>();
    }
    Player& ThePlayer(float x) {
        GameObject& o = scene().CreateObject("Player");
        o.GetTransform().SetPosition({x, 0, 0});
        return *o.AddComponent<Player>();
    }
    // A label at world x `x` (a little behind its owner when asked), written into a Text of its own.
    RacePlaceLabel& Label(Unit& owner, bool isPlayer, float x) {
        GameObject& o = scene().CreateObject("PlaceLabel");
        o.GetTransform().SetPosition({x, 2, 0});
        RacePlaceLabel& label = *o.AddComponent<RacePlaceLabel>();
        // The references are filled in after AddComponent returns, so callers must not run a frame
        // before Label has finished; the first text is drawn in the frame that follows.
        label._label = o.AddComponent<Text>();
        label._owner = &owner;
        label._isPlayer = isPlayer;
        return label;
    }
    EzyScale& Crown(RacePlaceLabel& label) {
        GameObject& o = scene().CreateObject("Crown", &label.GetTransform());
        // Starts hidden, so that a visible crown later proves the label switched it on.
        o.SetActive(false);
        EzyScale& crown = *o.AddComponent<EzyScale>();
        crown._to = 0.5f;
        crown._duration = 10;
        label._crown = &crown;
        return crown;
    }
    static std::string Shown(const RacePlaceLabel& label) { return label._label->text; }
    static void SetX(Unit& rider, float x) { rider.GetTransform().SetPosition({x, 0, 0}); }
};

TEST_F(RacePlaceLabelTest, PlaceTextsUseTheFirstThreeOrdinalsThenTh) {
    // Only 1, 2 and 3 have endings of their own. The last digit plays no part, so 21 gives "21th"
    // and not "21st".
    const std::pair<int, const char*> cases[] = {{1, "1st"}, {2, "2nd"},  {3, "3rd"},  {4, "4th"},
                                                 {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(RacePlaceLabel::PlaceText(place), text);
}

TEST_F(RacePlaceLabelTest, PlayersLabelCountsTheRivalsAheadAndCrownsTheLeader) {
    Enemy* rivals[] = {&Rival(10), &Rival(20), &Rival(30)};
    Player& player = ThePlayer(0);
    RacePlaceLabel& label = Label(player, true, 0);
    EzyScale& crown = Crown(label);
    UntilFrame(1);
    // Three rivals are ahead of x = 0, so the place is 3 + 1 = 4.
    EXPECT_EQ(Shown(label), "4th") << "drawn at set-up";
    EXPECT_FALSE(crown.GetGameObject().ActiveSelf());

    for (Enemy* rival : rivals) SetX(*rival, -5);
    UntilFrame(3);
    EXPECT_EQ(Shown(label), "1st");
    EXPECT_TRUE(crown.GetGameObject().ActiveSelf());
    // Taking the lead raises the crown's target scale by its _to value, here 0.5.
    EXPECT_FLOAT_EQ(crown._desiredScale, crown._initialScale + 0.5f);

    // Level with the player is not ahead; one rival beyond it is.
    SetX(*rivals[0], 0);
    // The rivals now stand at 0, 0.5 and -5. Only the second is ahead, which gives place 2.
    SetX(*rivals[1], 0.5f);
    UntilFrame(6);
    EXPECT_EQ(Shown(label), "2nd");
    // Losing the lead brings the target back to the initial scale, so repeated leads do not add
    // up.
    EXPECT_FLOAT_EQ(crown._desiredScale, crown._initialScale);

    // Each change grows the label by playerLabelScaleIncrease for good; the punches end there.
    engine->RunFrames(120);
    const float grow = CommonGameplayFacade::_gameData(engine->ActiveScene())->playerLabelScaleIncrease;
    // Three changes took place: the first drawing as "4th", then "1st", then "2nd". The drawing at
    // set-up therefore counts as a change too. The 120 frames before this let the running punch
    // finish, so that only the lasting growth is measured.
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 1 + 3 * grow, 1e-4f);
    EXPECT_EQ(Shown(label), "2nd");
}

TEST_F(RacePlaceLabelTest, ChangesWithinAPunchRewindItBeforeGrowingAgain) {
    Enemy& rival = Rival(10);
    Player& player = ThePlayer(0);
    RacePlaceLabel& label = Label(player, true, 0);
    // Updating on every frame lets each move below change the text while the previous punch is
    // still running.
    label._updateNow = true;
    UntilFrame(2); // "2nd", punch running
    for (int i = 0; i < 6; ++i) {
        // The rival starts ahead, so the first move puts it behind and each later one flips the
        // order again: six moves give six changes.
        SetX(rival, i % 2 ? 10.0f : -10.0f);
        engine->RunFrames(1);
    }
    engine->RunFrames(120);
    const float grow = CommonGameplayFacade::_gameData(engine->ActiveScene())->playerLabelScaleIncrease;
    // One change at set-up and six in the loop make seven. If a punch began from a scale already
    // swollen by the one before, the leftover would stay and the sum would be off.
    EXPECT_NEAR(label.GetTransform().LocalScale().y, 1 + 7 * grow, 1e-4f);
}

TEST_F(RacePlaceLabelTest, AlwaysCrownLeavesTheCrownAlone) {
    Player& player = ThePlayer(0);
    Rival(10);
    RacePlaceLabel& label = Label(player, true, 0);
    label._isAlwaysCrow = true;
    EzyScale& crown = Crown(label);
    crown.GetGameObject().SetActive(true);
    // Read before any frame runs. The player is second here, a place at which an ordinary label
    // would set the crown's target itself, so an unchanged value shows that the label kept away
    // from it.
    const float desired = crown._desiredScale;
    UntilFrame(4);
    EXPECT_EQ(Shown(label), "2nd");
    EXPECT_TRUE(crown.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(crown._desiredScale, desired);
}

TEST_F(RacePlaceLabelTest, RivalsLabelCountsThePlayerAndNeverItsOwner) {
    ThePlayer(10);
    Enemy& owner = Rival(5);
    Rival(0);
    // The label trails its owner, so the owner would count as ahead if it were compared.
    RacePlaceLabel& label = Label(owner, false, 4);
    UntilFrame(1);
    // Of the riders, only the player at 10 counts as ahead of the label at 4. Counting the owner
    // at 5 as well would give "3rd".
    EXPECT_EQ(Shown(label), "2nd");
    EXPECT_EQ(label._e.size(), 2u);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.0f) << "only the player's label grows";
}

TEST_F(RacePlaceLabelTest, SwitchedOffOrDestroyedRidersDoNotCount) {
    enum class Gone { SwitchedOff, ParentSwitchedOff, Destroyed };
    for (Gone gone : {Gone::SwitchedOff, Gone::ParentSwitchedOff, Gone::Destroyed}) {
        TearDown();
        SetUp();
        Player& player = ThePlayer(0);
        Rival(10);
        GameObject& group = scene().CreateObject("Group");
        Enemy& leaving = Rival(20);
        // Under a parent, the rival can drop out of the race while its own active flag stays on,
        // so the label has to look at activity through the whole hierarchy.
        leaving.GetTransform().SetParent(&group.GetTransform());
        RacePlaceLabel& label = Label(player, true, 0);
        UntilFrame(1);
        // Both rivals must count first, otherwise the later "2nd" would prove nothing.
        ASSERT_EQ(Shown(label), "3rd");
        switch (gone) {
        case Gone::SwitchedOff: leaving.GetGameObject().SetActive(false); break;
        case Gone::ParentSwitchedOff: group.SetActive(false); break;
        case Gone::Destroyed: DestroyImmediate(leaving.GetGameObject()); break;
        }
        // Runs to the next regular update; the text does not react at the moment a rider leaves.
        UntilFrame(3);
        EXPECT_EQ(Shown(label), "2nd") << static_cast<int>(gone);
    }
}

TEST_F(RacePlaceLabelTest, TextChangesOnlyOnEveryThirdFrameUnlessUpdatedNow) {
    for (bool now : {false, true}) {
        TearDown();
        SetUp();
        Player& player = ThePlayer(0);
        Enemy& rival = Rival(10);
        RacePlaceLabel& label = Label(player, true, 0);
        label._updateNow = now;
        UntilFrame(3);
        ASSERT_EQ(Shown(label), "2nd");
        // Moved right after the update on frame 3, so an ordinary label shows the old place
        // through frames 4 and 5 and catches up on frame 6. With _updateNow set, the change shows
        // on frame 4.
        SetX(rival, -10);
        UntilFrame(4);
        EXPECT_EQ(Shown(label), now ? "1st" : "2nd");
        UntilFrame(5);
        EXPECT_EQ(Shown(label), now ? "1st" : "2nd");
        UntilFrame(6);
        EXPECT_EQ(Shown(label), "1st");
    }
}

TEST_F(RacePlaceLabelTest, LabelHidesWhenItsOwnerDiesAndOnlyWhileSubscribed) {
    ThePlayer(0);
    Enemy& owner = Rival(5);
    RacePlaceLabel& label = Label(owner, false, 5);
    UntilFrame(1);
    // Switching the label off and on keeps one subscription.
    label.GetGameObject().SetActive(false);
    // The subscription follows the label's active state: it is dropped on switching off and taken
    // up again on switching on. A count of 2 afterwards would mean that the old one had been kept.
    EXPECT_EQ(owner.Dead.Count(), 0u);
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(owner.Dead.Count(), 1u);
    owner.Death();
    // Hiding is itself a switch-off, so the label's subscription goes while Death is still being
    // carried out.
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
    EXPECT_EQ(owner.Dead.Count(), 0u) << "the hidden label no longer listens";

    // A destroyed label is no longer called.
    Enemy& other = Rival(8);
    RacePlaceLabel& second = Label(other, false, 8);
    engine->RunFrames(1);
    DestroyImmediate(second.GetGameObject());
    EXPECT_EQ(other.Dead.Count(), 0u);
    // Nothing is expected afterwards; the call only has to finish without reaching the destroyed
    // label.
    other.Death();
}

TEST_F(RacePlaceLabelTest, RivalsAreGatheredOncePerScene) {
    Enemy& first = Rival(1);
    Rival(2);
    const std::vector<Ref<Transform>>& rivals = CommonGameplayFacade::_enemies(engine->ActiveScene());
    ASSERT_EQ(rivals.size(), 2u);
    // The list follows the order in which the rivals were created.
    EXPECT_EQ(rivals[0], &first.GetTransform());
    Rival(3);
    EXPECT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 2u) << "gathered once";
    DestroyImmediate(first.GetGameObject());
    // A destroyed rival keeps its slot, so the size stays 2 and every reader of the list has to
    // check an entry before using it.
    ASSERT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 2u);
    EXPECT_FALSE(CommonGameplayFacade::_enemies(engine->ActiveScene())[0]) << "a destroyed rival's entry reads missing";

    engine->Scenes().LoadEmpty("Next");
    EXPECT_TRUE(CommonGameplayFacade::_enemies(engine->ActiveScene()).empty()) << "a new scene gathers again";
    // The call above already gathered for this scene and found nobody. That empty result is kept
    // as well, so a rival created now comes too late.
    Rival(4);
    EXPECT_TRUE(CommonGameplayFacade::_enemies(engine->ActiveScene()).empty());
    engine->Scenes().LoadEmpty("Third");
    // Here the rival exists before the scene's first request, so it is found.
    Rival(5);
    EXPECT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 1u);
}

TEST_F(RacePlaceLabelTest, RivalsAreGatheredAgainAFrameAfterALevelIsBuilt) {
    // An asset folder whose only level template brings two rivals of its own.
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets / "settings");
    std::filesystem::create_directories(assets / "prefabs");
    std::ofstream(assets / "prefabs" / "Level.json")
        << R"({"name": "Level", "children": [{"name": "Level rival", "components": [{"type": "Enemy"}]},
                                             {"name": "Level rival", "components": [{"type": "Enemy"}]}]})";
    std::ofstream(assets / "settings" / "GameplaySettings.json") << R"({"levels": [{"asset": "prefabs/Level.json"}]})";
    // The running engine does not use the new folder, so it is dropped and another one is started
    // on it.
    engine.reset();
    Start(assets.string());

    Rival(1);
    // This early request fixes the list at one rival, which makes the later growth a real second
    // gathering and not a late first one.
    ASSERT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 1u) << "the scene's own rival, used before the level exists";
    // No frame runs between this line and the next, so the level must already be built by the time
    // the lookup finds it.
    scene().CreateObject("Levels").AddComponent<LevelsSwitcher>()->_debugCurrentLevel = 1;
    ASSERT_NE(scene().Find("Level"), nullptr);
    EXPECT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 1u) << "kept until the level has had a frame";
    engine->RunFrames(1);
    // The scene's own rival and the level's two make three, without any change of scene.
    EXPECT_EQ(CommonGameplayFacade::_enemies(engine->ActiveScene()).size(), 3u);
}

} // namespace
} // namespace vesk
