/*
 * Exercises the lookup of a named folder transform in a scene. An object that already has the name
 * is reused; otherwise one is created with a suffix on its name and found again by the plain name.
 * Addresses are compared, so the tests prove identity and not just equal names.
 */
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/TransformFolders.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/Scene.h"
#include "tests/core/CoreEngineFixture.h"
#include "tests/support/TestSupport.h"

namespace vesk::folders_test {

using TransformFoldersTest = test::CoreEngineTest;

TEST_F(TransformFoldersTest, ExistingObjectIsUsedAndAMissingFolderIsCreatedOnce) {
    GameObject& fx = scene().CreateObject("Effects");
    EXPECT_EQ(&TransformFolders::Get(engine->ActiveScene(), "Effects"), &fx.GetTransform());

    Transform& projectiles = TransformFolders::Projectiles(engine->ActiveScene());
    EXPECT_EQ(projectiles.GetGameObject().Name(), "Projectiles [created at runtime]");
    EXPECT_EQ(&TransformFolders::Get(engine->ActiveScene(), "Projectiles"), &projectiles) << "found again, not created again";
    // Effects was reused and Projectiles created once, which leaves 2 objects; a second creation
    // would make 3.
    EXPECT_EQ(scene().Objects().size(), 2u);
}

TEST_F(TransformFoldersTest, EachSceneGetsItsOwnFolder) {
    TransformFolders::Get(engine->ActiveScene(), "Debris");
    Scene& next = engine->Scenes().LoadEmpty("B");
    Transform& folder = TransformFolders::Get(engine->ActiveScene(), "Debris");
    EXPECT_EQ(&folder.GetGameObject().GetScene(), &next);
    EXPECT_EQ(folder.GetGameObject().Name(), "Debris [created at runtime]");

    // The old folder stays in the scene until the frame ends, so both folders exist when their
    // addresses are compared.
    Destroy(folder.GetGameObject());
    Transform& replacement = TransformFolders::Get(engine->ActiveScene(), "Debris");
    EXPECT_NE(&replacement, &folder) << "a folder going away at the frame's end is not handed out";
    engine->RunFrames(1);
    EXPECT_EQ(&TransformFolders::Get(engine->ActiveScene(), "Debris"), &replacement);
    EXPECT_EQ(next.Objects().size(), 1u);
}

} // namespace vesk::folders_test
