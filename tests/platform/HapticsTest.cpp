#include <gtest/gtest.h>

#include "platform/haptics/Haptics.h"

namespace vesk {
namespace {

// Without a device every pulse is recorded, clamped to the service's ranges; a long run keeps
// the latest pulses instead of growing without end.
TEST(HapticsTest, RecordsClampedPulsesAndKeepsTheLatestOnes) {
    Haptics haptics;
    haptics.Vibrate(-5, 300);
    ASSERT_EQ(haptics.Recorded().size(), 1u);
    EXPECT_EQ(haptics.Recorded()[0].durationMs, 0);
    EXPECT_EQ(haptics.Recorded()[0].amplitude, 255);

    for (int i = 1; i <= 1000; ++i) haptics.Vibrate(i, 10);
    const auto& kept = haptics.Recorded();
    EXPECT_LE(kept.size(), Haptics::kMaxRecorded);
    EXPECT_GE(kept.size(), Haptics::kMaxRecorded / 2);
    EXPECT_EQ(kept.back().durationMs, 1000) << "the newest pulse is kept";
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].durationMs, kept[i - 1].durationMs + 1) << "in order, none lost between";
}

} // namespace
} // namespace vesk
