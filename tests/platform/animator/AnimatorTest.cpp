/*
 * Checks the typed parameters of Animator and the WheelSpinner that scales its turning speed by
 * one of them. Parameters are declared first and then reached by name or by hashed id, both
 * leading to one value. The spinner sits on a child object and follows the Animator on its parent
 * as frames run. The last test builds the same pair from scene JSON instead of code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/animator/Animator.h"
#include "platform/animator/WheelSpinner.h"
#include "platform/base/Error.h"
#include "platform/data/SceneFile.h"
#include "platform/scene/Scene.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        rider = &engine->ActiveScene().CreateObject("Rider");
        animator = rider->AddComponent<Animator>();
        animator->AddParameter("SpiningSpeed", AnimatorParameterType::Float, 0.5f);
        // The float default is given only to reach the bool default after it, so "Grounded" starts
        // out true.
        animator->AddParameter("Grounded", AnimatorParameterType::Bool, 0.0f, true);
        animator->AddParameter("Jump", AnimatorParameterType::Trigger);
    }
    std::unique_ptr<Engine> engine;
    // Both objects live in the engine's scene, so these pointers are valid only while engine is.
    GameObject* rider = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersByIdAndByNameShareOneValue) {
    const int speed = Animator::StringToHash("SpiningSpeed");
    // Names must match exactly: the parameter is spelled with one n, and the other spelling hashes
    // to a different id.
    EXPECT_NE(speed, Animator::StringToHash("SpinningSpeed"));
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), 0.5f); // declared default
    animator->SetFloat(speed, 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpiningSpeed"), 2.5f);
    animator->SetFloat("SpiningSpeed", -1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), -1.0f);

    EXPECT_TRUE(animator->GetBool("Grounded"));
    animator->SetBool(Animator::StringToHash("Grounded"), false);
    EXPECT_FALSE(animator->GetBool("Grounded"));

    // Declaring more parameters later keeps the values already set.
    animator->AddParameter("Lean", AnimatorParameterType::Float);
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), -1.0f);
    // A name cannot be declared again with another type, and an empty name is refused; both throw.
    EXPECT_THROW(animator->AddParameter("Lean", AnimatorParameterType::Bool), Error);
    EXPECT_THROW(animator->AddParameter("", AnimatorParameterType::Bool), Error);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnce) {
    EXPECT_FALSE(animator->ConsumeTrigger("Jump"));
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump"); // setting twice is still one pending trigger
    // GetBool only looks at the trigger and leaves it pending, so the ConsumeTrigger after it
    // still succeeds.
    EXPECT_TRUE(animator->GetBool("Jump"));
    EXPECT_TRUE(animator->ConsumeTrigger("Jump"));
    EXPECT_FALSE(animator->ConsumeTrigger("Jump"));
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->ConsumeTrigger("Jump"));
}

// Errors are counted per parameter, not per call: six calls on "Missing" and three on "Grounded"
// give two lines, in order of first misuse. A failed read returns 0 and a failed write does
// nothing.
TEST_F(AnimatorTest, UnknownOrMistypedParameterLogsOneErrorEach) {
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
        animator->SetFloat("Missing", 1.0f);
        animator->SetTrigger("Grounded"); // a bool, not a trigger
    }
    EXPECT_TRUE(animator->GetBool("Grounded")); // left untouched by the mistyped calls
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Rider"), std::string::npos);
    EXPECT_NE(errors[0].find("'Missing'"), std::string::npos);
    EXPECT_NE(errors[1].find("'Grounded'"), std::string::npos);
}

TEST_F(AnimatorTest, WheelSpinnerTurnsAtTheParameterRate) {
    GameObject& wheel = engine->ActiveScene().CreateObject("Wheel", &rider->GetTransform());
    // No parameter name is set here, so the test relies on the spinner's default being
    // "SpiningSpeed".
    auto* spinner = wheel.AddComponent<WheelSpinner>();
    spinner->degreesPerSecond = 90.0f;
    spinner->axis = {0, 0, 2}; // normalised on use

    const auto angleAfter = [&](float rate, int frames) {
        animator->SetFloat("SpiningSpeed", rate);
        // Resetting to identity (glm takes w first) keeps one run's turn from adding to the next.
        wheel.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        engine->RunFrames(frames);
        return wheel.GetTransform().LocalEulerAngles().z;
    };
    // Sixty frames make one second, so the turn is 90 * 1 = 90 degrees.
    EXPECT_NEAR(angleAfter(1.0f, 60), 90.0f, 0.5f);  // one second at full rate
    EXPECT_NEAR(angleAfter(0.5f, 60), 45.0f, 0.5f);  // scaled by the parameter
    EXPECT_NEAR(angleAfter(0.0f, 60), 0.0f, 1e-3f);  // stopped
    // Half a second backwards is -45 degrees, which reads as 315 because Euler angles come back
    // between 0 and 360.
    EXPECT_NEAR(angleAfter(-1.0f, 30), 315.0f, 0.5f); // backwards
}

TEST_F(AnimatorTest, LoadsParametersAndSpinnerFromASceneFile) {
    // The spinner names "Throttle" and nothing sets it, so its declared default of 1 has to apply:
    // 60 degrees per second over 30 frames is 30 degrees.
    const auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Bike",
        "components": [{"type": "Animator", "parameters": [{"name": "Throttle", "type": "Float", "defaultFloat": 1}]}],
        "children": [{"name": "Front", "components": [{"type": "WheelSpinner", "parameter": "Throttle",
            "degreesPerSecond": 60, "axis": [1, 0, 0]}]}]}]})");
    SceneFile::ReadScene(doc, engine->ActiveScene(), "test scene", nullptr);
    Transform* front = engine->ActiveScene().Find("Bike")->GetTransform().Find("Front");
    ASSERT_NE(front, nullptr);
    engine->RunFrames(30);
    EXPECT_NEAR(front->LocalEulerAngles().x, 30.0f, 0.5f);
}

} // namespace
} // namespace vesk
