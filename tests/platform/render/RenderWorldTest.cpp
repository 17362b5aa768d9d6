#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshGenerator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

// The engine's active scene next to a second running scene that is not active.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformTypes();
        engine = test::MakeEngine();
        other = std::make_unique<Scene>("Other", "");
    }
    void TearDown() override {
        if (other) other->DestroyAll();
        other.reset();
        engine.reset();
    }

    Scene& Active() { return engine->ActiveScene(); }

    // An object holding one of every drawn component type, all switched on.
    GameObject& MakeEverything(Scene& scene, const std::string& name) {
        GameObject& go = scene.CreateObject(name);
        go.AddComponent<Camera>();
        go.AddComponent<Light>();
        go.AddComponent<MeshRenderer>();
        go.AddComponent<ParticleSystem>();
        go.AddComponent<RenderEnvironment>();
        go.AddComponent<Canvas>();
        return go;
    }

    // How many of each drawn type the scene's world lists.
    static std::vector<size_t> Counts(const Scene& scene) {
        const RenderWorld* w = RenderWorld::Find(scene);
        if (!w) return {};
        return {w->Enabled<Camera>().size(),         w->Enabled<Light>().size(),
                w->Enabled<MeshRenderer>().size(),   w->Enabled<ParticleSystem>().size(),
                w->Enabled<RenderEnvironment>().size(), w->Enabled<Canvas>().size()};
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scene> other;
};

TEST_F(RenderWorldTest, LookupsAnswerFromTheActiveSceneOnly) {
    // Named "Main Camera", so it would win any search that crossed scenes.
    Camera& elsewhere = *other->CreateObject("Main Camera").AddComponent<Camera>();
    other->CreateObject("Sun").AddComponent<Light>();
    other->CreateObject("Environment").AddComponent<RenderEnvironment>();
    other->CreateObject("Canvas").AddComponent<Canvas>();
    EXPECT_EQ(Camera::Main(Active()), nullptr);
    EXPECT_EQ(Light::Main(Active()), nullptr);
    EXPECT_EQ(RenderEnvironment::Main(Active()), nullptr);
    std::vector<Canvas*> canvases;
    Canvas::Ordered(Active(), canvases);
    EXPECT_TRUE(canvases.empty());
    EXPECT_EQ(Camera::Main(*other), &elsewhere);

    Camera& here = *Active().CreateObject("Camera").AddComponent<Camera>();
    Light& sun = *Active().CreateObject("Sun").AddComponent<Light>();
    RenderEnvironment& env = *Active().CreateObject("Environment").AddComponent<RenderEnvironment>();
    Canvas& canvas = *Active().CreateObject("Canvas").AddComponent<Canvas>();
    EXPECT_EQ(Camera::Main(Active()), &here);
    EXPECT_EQ(Light::Main(Active()), &sun);
    EXPECT_EQ(RenderEnvironment::Main(Active()), &env);
    Canvas::Ordered(Active(), canvases);
    EXPECT_EQ(canvases, std::vector<Canvas*>{&canvas});
    EXPECT_EQ(Camera::Main(*other), &elsewhere);
}

TEST_F(RenderWorldTest, EachSceneKeepsItsOwnLists) {
    GameObject& here = MakeEverything(Active(), "Here");
    GameObject& there = MakeEverything(*other, "There");
    const std::vector<size_t> one(6, 1), none(6, 0);
    EXPECT_EQ(Counts(Active()), one);
    EXPECT_EQ(Counts(*other), one);

    // Switching off and on again lists each component once.
    there.SetActive(false);
    EXPECT_EQ(Counts(*other), none);
    EXPECT_EQ(Counts(Active()), one);
    there.SetActive(true);
    EXPECT_EQ(Counts(*other), one);

    DestroyImmediate(there);
    EXPECT_EQ(Counts(*other), none);
    EXPECT_EQ(Counts(Active()), one);

    // A scene that goes takes its world along and leaves the active one alone.
    MakeEverything(*other, "Again");
    other->DestroyAll();
    other.reset();
    EXPECT_EQ(Counts(Active()), one);
    EXPECT_EQ(Camera::Main(Active()), here.GetComponent<Camera>());
}

// A shape that cannot be built costs its build once: every later renderer asking for it gets
// the same error at once, and a good key is unaffected.
TEST(MeshCache, AFailedMeshIsBuiltOnce) {
    RenderWorld::MeshCache<int> cache;
    int builds = 0;
    const auto bad = [&builds]() -> Mesh {
        ++builds;
        throw Error("MeshGenerator::Sphere: segments must be 256 or fewer (got 20000)");
    };
    for (int user = 0; user < 10; ++user) {
        try {
            cache.Get(20000, bad);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "MeshGenerator::Sphere: segments must be 256 or fewer (got 20000)");
        }
    }
    EXPECT_EQ(builds, 1);
    const auto good = [&builds] {
        ++builds;
        return MeshGenerator::Box(glm::vec3(1.0f));
    };
    const auto first = cache.Get(24, good);
    EXPECT_EQ(cache.Get(24, good), first) << "a held mesh is shared";
    EXPECT_EQ(builds, 2);
}

} // namespace
} // namespace vesk
