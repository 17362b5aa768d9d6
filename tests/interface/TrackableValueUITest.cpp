/*
 * Checks labels that show a tracked value: when they subscribe, how they format numbers, and how
 * the count-up and the punch animation behave. Most tests configure a label on the inactive
 * holder, activate it, change the value and step the engine to chosen moments. A count-up writes
 * intermediate numbers and ends with a punch, whereas without one the text changes at once. The
 * number formatting is tested first, without an engine, against the standard library.
 */
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "interface/LevelMultiplierLabel.h"
#include "interface/LevelRewardLabel.h"
#include "interface/MoneyLabel.h"
#include "interface/NumberText.h"
#include "progression/Level.h"
#include "tests/interface/ValueLabelFixture.h"

namespace vesk {
namespace {

class TrackableValueUITest : public test::ValueLabelFixture {
protected:
    // The default duration of -1 means no count-up, so the text is right as soon as the value
    // changes.
    MoneyLabel& AddMoneyLabel(float countUp = -1.0f, PunchMode mode = PunchMode::Icon) {
        MoneyLabel* label = holder->AddComponent<MoneyLabel>();
        label->_label = text;
        label->_icon = icon;
        label->_punchMode = mode;
        label->_numericAnimationDuration = countUp;
        return *label;
    }
    /// The number the label shows, "$" stripped.
    float Shown() const { return std::stof(text->text); }
};

// Ties go to the even neighbour, so 62.5 gives 62 and 63.5 gives 64. Results that round to zero,
// and negative zero itself, must carry no minus sign.
TEST(NumberTextTest, WholeRoundsHalvesToEvenAndGeneralIsShortest) {
    const std::vector<std::pair<float, std::string>> whole = {
        {62.5f, "62"}, {63.5f, "64"}, {-2.5f, "-2"}, {-0.4f, "0"}, {249.6f, "250"}, {16777216.0f, "16777216"}};
    for (const auto& [value, expected] : whole) EXPECT_EQ(NumberText::Whole(value), expected) << value;
    const std::vector<std::pair<float, std::string>> general = {{1.5f, "1.5"}, {2.0f, "2"}, {0.1f, "0.1"}, {-0.0f, "0"}};
    for (const auto& [value, expected] : general) EXPECT_EQ(NumberText::General(value), expected) << value;
}

// General is written without the library's floating-point to_chars (which not every build has);
// here, where it exists, the two must give the same text: the form switch at both ends of the
// fixed range, ties between the forms, the largest, smallest and subnormal values, and a sweep
// across every exponent.
TEST(NumberTextTest, GeneralWritesWhatToCharsWrites) {
    // Adding 0.0f turns -0.0 into 0.0 and leaves other values alone, so the reference writes "0"
    // where to_chars would write "-0". The buffer has ample room for the shortest text of a float.
    const auto reference = [](float value) {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, value + 0.0f);
        return std::string(digits, result.ptr);
    };
    std::vector<float> values = {1e20f,
                                 123456792.0f,
                                 1e7f,
                                 1e15f,
                                 1e16f,
                                 0.0001f,
                                 0.001f,
                                 1e-5f,
                                 -0.00012f,
                                 100.0f,
                                 -62.5f,
                                 0.3f,
                                 16777216.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::infinity()};
    // Walks the bit patterns of the non-negative finite floats, stopping below 0x7f800000, which
    // is infinity. The step is 74565 and each exponent spans 8388608 patterns, so each gets about
    // 112 samples, every one tried with both signs. The odd step also varies the low mantissa
    // bits.
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00012345u) {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(-std::bit_cast<float>(bits));
    }
    for (float value : values) EXPECT_EQ(NumberText::General(value), reference(value)) << std::bit_cast<std::uint32_t>(value);
    // NaN lies outside the sweep and is compared with fixed text.
    EXPECT_EQ(NumberText::General(std::nanf("")), "nan");
}

TEST_F(TrackableValueUITest, MoneyTextFollowsChangesWithOrWithoutDollar) {
    SetMoney(250);
    MoneyLabel& label = AddMoneyLabel();
    holder->SetActive(true);
    EXPECT_EQ(text->text, "250$");
    SetMoney(62.5f);
    EXPECT_EQ(text->text, "62$");
    // Changing the flag redraws nothing by itself; the next money change shows it.
    label._useDollarPostfix = false;
    SetMoney(63.5f);
    EXPECT_EQ(text->text, "64");
}

TEST_F(TrackableValueUITest, SubscribesWhileEnabledOnly) {
    MoneyLabel& label = AddMoneyLabel();
    auto& changed = CommonGameplayFacade::_db(engine->ActiveScene())->Money.Changed;
    // The count is compared with its starting value, so that other listeners on the same money do
    // not matter.
    const size_t before = changed.Count();
    holder->SetActive(true);
    EXPECT_EQ(changed.Count(), before + 1);
    label.SetEnabled(false);
    EXPECT_EQ(changed.Count(), before);
    SetMoney(40);
    EXPECT_EQ(text->text, "0$") << "a disabled label is not redrawn";
    label.SetEnabled(true);
    EXPECT_EQ(changed.Count(), before + 1) << "one subscription per enabling";
    EXPECT_EQ(text->text, "40$") << "drawn with the current value on enabling";
}

// Three frames are about 0.05 s, inside the guard, so the change redraws the text without a pop.
// By the second change about 0.2 s have passed.
TEST_F(TrackableValueUITest, PopsOnlyAfterTheFirstTenthOfASecond) {
    AddMoneyLabel();
    holder->SetActive(true);
    engine->RunFrames(3);
    SetMoney(10);
    EXPECT_EQ(text->text, "10$");
    engine->RunFrames(3);
    EXPECT_FALSE(Popped(*icon)) << "a change inside 0.1 s of enabling does not pop";
    Seconds(0.1f);
    SetMoney(20);
    engine->RunFrames(3);
    EXPECT_TRUE(Popped(*icon));
}

TEST_F(TrackableValueUITest, CountUpFromZeroWithoutDollarThenPops) {
    SetMoney(250);
    AddMoneyLabel(1.0f);
    holder->SetActive(true);
    float previous = 0;
    // 55 frames are about 0.92 s of the 1 s count, so the number must still be below 250. It may
    // repeat between frames but never fall.
    for (int frame = 0; frame < 55; ++frame) {
        engine->RunFrames(1);
        ASSERT_EQ(text->text.find('$'), std::string::npos) << "the count-up writes the bare number";
        const float shown = Shown();
        ASSERT_GE(shown, previous) << "frame " << frame;
        ASSERT_LT(shown, 250) << "frame " << frame;
        previous = shown;
        ASSERT_FALSE(Popped(*icon));
    }
    EXPECT_GT(previous, 0);
    Seconds(0.2f);
    EXPECT_EQ(text->text, "250");
    EXPECT_TRUE(Popped(*icon)) << "the end of the count-up pops even inside the first frames' guard";
}

// Delay and duration add up to 1 s. The checks at 0.45 s and 1.05 s fall just before the count
// starts and just after it ends. During the delay either an empty text or a zero is accepted.
TEST_F(TrackableValueUITest, CountUpHonoursItsDelay) {
    SetMoney(100);
    MoneyLabel& label = AddMoneyLabel(0.5f);
    label._numericAnimationDelay = 0.5f;
    holder->SetActive(true);
    Seconds(0.45f);
    EXPECT_TRUE(text->text.empty() || Shown() == 0) << text->text;
    Seconds(0.6f);
    EXPECT_EQ(text->text, "100");
}

// The first count is cut off halfway, at 0.5 s, yet the second runs from 100, the target it was
// heading for, and not from the number on screen. It ends at 1.5 s and is checked at 1.7 s.
TEST_F(TrackableValueUITest, ChangeDuringCountUpEndsOnTheLastTargetAndReenablingStartsFromIt) {
    SetMoney(100);
    MoneyLabel& label = AddMoneyLabel(1.0f);
    holder->SetActive(true);
    Seconds(0.5f);
    SetMoney(200);
    Seconds(0.6f);
    const float between = Shown();
    EXPECT_GE(between, 100) << "the second count starts from the first one's target";
    Seconds(0.6f);
    EXPECT_EQ(text->text, "200");

    label.SetEnabled(false);
    // This change arrives while the label is disabled, so enabling has to start the count from 200
    // to 300.
    SetMoney(300);
    label.SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_GE(Shown(), 200) << "the last target survives disabling";
    Seconds(1.1f);
    EXPECT_EQ(text->text, "300");
}

TEST_F(TrackableValueUITest, PunchTargetsFollowTheMode) {
    struct Case {
        PunchMode mode;
        bool withIcon;
        bool iconPops;
        bool labelPops;
    };
    // `Both` is expected to pop the label and leave the icon still. `Icon` without an icon pops
    // nothing and does not fall back to the label.
    const Case cases[] = {{PunchMode::Icon, true, true, false},  {PunchMode::Label, true, false, true},
                          {PunchMode::Both, true, false, true},  {PunchMode::None, true, false, false},
                          {PunchMode::Icon, false, false, false}};
    for (const Case& c : cases) {
        MoneyLabel& label = AddMoneyLabel(-1.0f, c.mode);
        if (!c.withIcon) label._icon = nullptr;
        holder->SetActive(true);
        label.PlayPunch();
        engine->RunFrames(3);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(Popped(*icon), c.iconPops) << "mode " << mode << " icon " << c.withIcon;
        EXPECT_EQ(Popped(text->GetTransform()), c.labelPops) << "mode " << mode << " icon " << c.withIcon;
        // Clears up for the next case: the old label goes at once so that only one sits on the
        // holder, two seconds let running tweens end, and both scales return to 1 so that an
        // earlier pop is not mistaken for a new one.
        holder->SetActive(false);
        DestroyImmediate(label);
        Seconds(2.0f);
        icon->SetLocalScale(glm::vec3(1.0f));
        text->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

// The second punch starts while the icon is still off its rest scale of 2. Taking that momentary
// scale as the new rest would leave the icon at the wrong size for good. Three seconds let the
// second punch finish before the exact comparison.
TEST_F(TrackableValueUITest, RepeatedPunchRestartsFromTheRestScale) {
    icon->SetLocalScale(glm::vec3(2.0f));
    MoneyLabel& label = AddMoneyLabel();
    holder->SetActive(true);
    label.PlayPunch();
    engine->RunFrames(4);
    ASSERT_NE(icon->LocalScale(), glm::vec3(2.0f));
    label.PlayPunch();
    Seconds(3.0f);
    EXPECT_EQ(icon->LocalScale(), glm::vec3(2.0f)) << "an interrupted punch must not shift the rest scale";
}

TEST_F(TrackableValueUITest, DestroyedLabelLeavesNoCountUpBehind) {
    SetMoney(100);
    MoneyLabel& label = AddMoneyLabel(1.0f);
    holder->SetActive(true);
    engine->RunFrames(5);
    // The count-up is the one tween running, so a count of zero later means that it was stopped
    // long before its 1 s was up.
    ASSERT_EQ(engine->Tweens().ActiveCount(), 1);
    Destroy(label);
    engine->RunFrames(2);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0) << "the count-up would write through a destroyed label";
}

// Keeps its value inside the label, so no scene object is needed to supply one.
class StringValueUI : public TrackableValueUI<std::string> {
public:
    TrackableValue<std::string> value{"hello"};

protected:
    // The label names itself as the owner, since the value lives exactly as long as it does.
    TrackableSource<std::string> FindTrackable() override { return {&value, Ref<Object>(this)}; }
};

TEST_F(TrackableValueUITest, NonNumericValuesShowThemselvesAndRefuseTheCountUp) {
    StringValueUI* label = holder->AddComponent<StringValueUI>();
    label->_label = text;
    holder->SetActive(true);
    EXPECT_EQ(text->text, "hello");
    label->value.SetValue("bye");
    EXPECT_EQ(text->text, "bye");
    // The duration is set only after plain text has been shown, so the refusal comes with the next
    // change. The exception passes out through SetValue to whoever changed the value.
    label->_numericAnimationDuration = 1.0f;
    try {
        label->value.SetValue("again");
        FAIL() << "a count-up of text must throw";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "If you want numeric animation, label also should be float or int!");
    }
}

TEST_F(TrackableValueUITest, LevelRewardRoundsAndNeverFollowsLaterChanges) {
    Level* level = GetScene().CreateObject("Level").AddComponent<Level>();
    // With a reward of 50 these give 62.5 and 87.5, both ties, which go to the even 62 and 88. The
    // later multiplier of 3 would give 150 if the label followed it.
    const std::vector<std::pair<float, std::string>> cases = {{1.25f, "Win 62"}, {1.75f, "Win 88"}};
    for (const auto& [multiplier, expected] : cases) {
        level->RewardMultiplier.SetValue(multiplier);
        LevelRewardLabel* label = holder->AddComponent<LevelRewardLabel>();
        label->_label = text;
        label->_preText = "Win ";
        holder->SetActive(true);
        EXPECT_EQ(text->text, expected) << "reward 50 x " << multiplier;
        level->RewardMultiplier.SetValue(3);
        EXPECT_EQ(text->text, expected) << "the reward is read once per enabling";
        holder->SetActive(false);
        DestroyImmediate(*label);
    }
}

TEST_F(TrackableValueUITest, LevelRewardCountUpKeepsItsPreText) {
    GameObject& levelObject = GetScene().CreateObject("Level");
    levelObject.AddComponent<Level>();
    LevelRewardLabel* label = holder->AddComponent<LevelRewardLabel>();
    label->_label = text;
    label->_preText = "+";
    label->_numericAnimationDuration = 0.5f;
    holder->SetActive(true);
    // Ten frames are about 0.17 s, in the middle of the count, where the pre-text must already
    // stand before the moving number.
    engine->RunFrames(10);
    EXPECT_EQ(text->text[0], '+');
    Seconds(0.5f);
    EXPECT_EQ(text->text, "+50");
}

// Unlike the reward label, this one follows the multiplier after it is enabled. Whole values
// appear without a decimal part.
TEST_F(TrackableValueUITest, MultiplierShowsTheGeneralFormAndFollowsChanges) {
    Level* level = GetScene().CreateObject("Level").AddComponent<Level>();
    level->RewardMultiplier.SetValue(2);
    holder->AddComponent<LevelMultiplierLabel>()->_label = text;
    holder->SetActive(true);
    EXPECT_EQ(text->text, "x2");
    level->RewardMultiplier.SetValue(1.5f);
    EXPECT_EQ(text->text, "x1.5");
}

// No Level is created, so enabling must log the component type and object name and leave the text
// empty. Deactivating afterwards covers the path where there is no value to let go of.
TEST_F(TrackableValueUITest, MissingLevelIsReportedByName) {
    test::LogCapture log;
    holder->AddComponent<LevelMultiplierLabel>()->_label = text;
    holder->SetActive(true);
    EXPECT_TRUE(log.Contains("LevelMultiplierLabel on 'Holder' found no value to show"));
    EXPECT_EQ(text->text, "");
    holder->SetActive(false);
}

} // namespace
} // namespace vesk
