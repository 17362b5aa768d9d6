#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::test {

/// An engine on the shipped assets with the core types registered, for one test.
class CoreEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCore();
        engine = MakeEngine();
    }
    Scene& scene() { return engine->ActiveScene(); }
    std::unique_ptr<Engine> engine;
};

} // namespace vesk::test
