/*
 * Runs RunApplicationStart once over a save with non-zero values and checks what it leaves behind:
 * `_seed` goes from 4 to 5, the two level counters and the haptic time go to 0, and the SDKs start
 * in order.
 */
#include "services/ApplicationStart.h"
#include "tests/services/AnalyticsFixture.h"
#include "utilities/VeskHaptic.h"

namespace vesk {
namespace {

using ApplicationStart = test::AnalyticsFixture;

TEST_F(ApplicationStart, SeedsResetsCountersAndStartsTheSdksInOrder) {
    engine->Store().SetInt(kSaveStore, "_seed", 4);
    engine->Store().SetInt(kSaveStore, "CompletedLevelsPerSession", 3);
    engine->Store().SetInt(kSaveStore, "CompletedLevelsCount", 7);
    BuildScene();
    VeskHaptic::timeOfNextHaptic = 99;
    test::LogCapture log;
    engine->Frame(1.0f / 60); // the scene's first frame sends its level_start
    // Drops what the first frame recorded, so the journal compared below holds only the start
    // sequence.
    journal.clear();
    RunApplicationStart(engine->ActiveScene());
    EXPECT_EQ(engine->Store().GetInt(kSaveStore, "_seed"), 5);
    EXPECT_EQ(engine->Store().GetInt(kSaveStore, "CompletedLevelsPerSession"), 0);
    EXPECT_EQ(engine->Store().GetInt(kSaveStore, "CompletedLevelsCount"), 0);
    EXPECT_EQ(VeskHaptic::timeOfNextHaptic, 0);
    EXPECT_TRUE(log.Contains("First app open!"));
    EXPECT_EQ(journal, (test::SdkJournal{"social.Init", "social.ActivateApp", "attribution.Init(,)", "attribution.Start"}));
}

} // namespace
} // namespace vesk
