/*
 * Checks handles that make a transform's vector look like an object with assignable x, y and z. A
 * handle stores a read and a write function rather than a value, so assigning a component reads
 * the current vector, changes one part and writes it back. Copies share those functions and
 * therefore the same target.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/base/Error.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/Vector3ClassSugar.h"

namespace vesk {
namespace {

using V = Vector3ClassSugar;

class Vector3ClassSugarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
        Scene& scene = engine->ActiveScene();
        parent = &scene.CreateObject("Parent").GetTransform();
        // The offset keeps world and local apart: local (1, 2, 3) is world (101, 2, 3).
        parent->SetPosition({100, 0, 0});
        t = &scene.CreateObject("T", parent).GetTransform();
        t->SetLocalPosition({1, 2, 3});
    }
    std::unique_ptr<Engine> engine;
    Transform* parent = nullptr;
    Transform* t = nullptr;
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Vector3ClassSugarTest, WritingOneComponentKeepsTheOthersAsTheyAreAtTheWrite) {
    V::Position(t).y = 3;
    ExpectVec(t->Position(), {101, 3, 3});

    V::Vector3Class local = V::LocalPosition(*t);
    t->SetLocalPosition({5, 6, 7}); // changed after the handle was made: the write reads it live
    local.x = 9;
    ExpectVec(t->LocalPosition(), {9, 6, 7});
    // Reading is live as well: 7 was set after the handle was made.
    EXPECT_FLOAT_EQ(local.z, 7);

    local.z += 1;
    local.y -= 2;
    local.x = V::Position(t).x; // copies the value, not the binding
    // x is the world value 100 + 9, y is 6 - 2 and z is 7 + 1.
    ExpectVec(t->LocalPosition(), {109, 4, 8});
}

TEST_F(Vector3ClassSugarTest, EulerHandlesWriteWorldAndLocalAngles) {
    parent->SetEulerAngles({0, 90, 0});
    V::LocalEuler(t).y = 30;
    ExpectVec(t->LocalEulerAngles(), {0, 30, 0});
    // The parent's 90 degrees add to the local 30. Going the other way, world 45 needs local -45,
    // which reads back as 315.
    EXPECT_NEAR(V::Euler(t).y, 120, 1e-3f);
    V::Euler(t).y = 45;
    ExpectVec(t->EulerAngles(), {0, 45, 0});
    EXPECT_NEAR(V::LocalEuler(t).y, 315, 1e-3f);
}

TEST_F(Vector3ClassSugarTest, AnAssignmentIsOneReadAndOneWrite) {
    glm::vec3 value{1, 2, 3};
    int reads = 0, writes = 0;
    // Counting functions stand in for a transform, so each access can be seen.
    V::Vector3Class h([&] { ++reads; return value; }, [&](const glm::vec3& v) { ++writes; value = v; });
    V::Vector3Class copy = h;
    copy.z = 5;
    // The counts are checked before h.z is read below, as that read calls the function again.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(value, glm::vec3(1, 2, 5));
    EXPECT_EQ(static_cast<float>(h.z), 5.0f) << "the copy writes through the same functions";
}

TEST_F(Vector3ClassSugarTest, MissingTargetOrFunctionsAreNamed) {
    try {
        // The null target is reported when the handle is made, not at its first use.
        V::Position(static_cast<Transform*>(nullptr));
        FAIL() << "no error";
    } catch (const MissingArgumentError& e) {
        EXPECT_EQ(e.Argument(), "target");
    }
    EXPECT_THROW(V::Vector3Class(nullptr, [](const glm::vec3&) {}), MissingArgumentError);

    V::Vector3Class h = V::Position(t);
    // From here t dangles and only the handle may be used; its write finds the target gone and
    // reports it like a missing argument.
    DestroyImmediate(t->GetGameObject());
    EXPECT_THROW(h.x = 1, MissingArgumentError) << "a handle outliving its transform fails cleanly";
}

} // namespace
} // namespace vesk
