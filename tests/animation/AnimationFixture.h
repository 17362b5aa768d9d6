#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/VeskMath.h"

namespace vesk::test {

/// An engine on the shipped assets with the animation types registered and a fixed random seed.
class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughAnimation();
        engine = MakeEngine();
        VeskMath::Seed(11);
    }

    Scene& S() { return engine->ActiveScene(); }

    /// Adds a T to a new object while it is switched off, configures it, then switches the object
    /// on (so a PlayOnEnable animation starts with its configured values).
    template <class T>
    T& Add(const std::string& name, const std::function<void(T&)>& configure = {}, Transform* parent = nullptr) {
        GameObject& o = S().CreateObject(name, parent);
        o.SetActive(false);
        T* a = o.AddComponent<T>();
        if (configure) configure(*a);
        o.SetActive(true);
        return *a;
    }

    /// Runs frames of 1/60 s for about `seconds`.
    void Seconds(float seconds) { engine->RunFrames(int(std::lround(seconds * 60))); }

    std::unique_ptr<Engine> engine;
};

} // namespace vesk::test
