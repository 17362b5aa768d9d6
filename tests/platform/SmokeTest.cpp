/*
 * Builds the shared test engine and expects its frame count to start at zero.
 */
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"
#include "platform/scene/Scene.h"
TEST(Smoke, Engine) { auto e = vesk::test::MakeEngine(); EXPECT_EQ(e->GetTime().FrameCount(), 0); }
