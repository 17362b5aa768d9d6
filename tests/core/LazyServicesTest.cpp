/*
 * Checks how services that are created on demand are found, created and cached. The first group
 * calls LazySugar::FindLazy directly, which searches the given scene on each call and adds a new
 * object when it finds none. The second group goes through the CommonGameplayFacade accessors,
 * which keep their answer until it is destroyed or another scene is asked about. Both groups use
 * the logged duplicate error as a counter of real searches, so a cached answer can be told from a
 * repeated lookup.
 */
#include <gtest/gtest.h>

#include "core/CommonGameplayFacade.h"
#include "core/LazySugar.h"
#include "core/MainCameraMark.h"
#include "platform/render/Camera.h"
#include "core/RoutineResolver.h"
#include "platform/engine/SceneManager.h"
#include "tests/core/CoreAssetsFixture.h"

namespace vesk::lazy_test {

// Compared in full with each logged error. If the logged wording changes, this must change with
// it, or the tests that expect zero lines would pass without checking anything.
constexpr const char* kDuplicates =
    "There are more than 1 LazyCreating objects! Please, find the duplicates and remove them.";

// Counts its own wake-ups, so a test can see that a created service has already had Awake and
// OnEnable, once each, when FindLazy returns it.
struct Service : SmartScript, ILazy {
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    int awakes = 0, enables = 0;
};

int DuplicateLines(const test::LogCapture& log) {
    int n = 0;
    for (const std::string& line : log.Errors()) n += line == kDuplicates;
    return n;
}

using FindLazyTest = test::CoreAssetsFixture;

TEST_F(FindLazyTest, MissingServiceIsCreatedOnceUnderItsClassName) {
    Service* created = LazySugar::FindLazy<Service>(engine->ActiveScene());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), "Service [created at runtime]");
    EXPECT_EQ(created->awakes, 1);
    EXPECT_EQ(created->enables, 1);
    EXPECT_EQ(LazySugar::FindLazy<Service>(engine->ActiveScene()), created) << "found, not created again";
    EXPECT_EQ(LazySugar::FindLazy<Service>(created->GetGameObject().GetScene()), created) << "the same through the service's own scene";
    // Three lookups above, one object in the scene: only the first of them created anything.
    EXPECT_EQ(scene().Objects().size(), 1u);
}

TEST_F(FindLazyTest, CreationDisabledInCoreSettingsYieldsNone) {
    RestartWithCoreSettings(R"({"lazyRuntimeCreationEnabled": false})");
    EXPECT_FALSE(LazyRuntimeCreationEnabled(engine->ActiveScene()));
    EXPECT_EQ(LazySugar::FindLazy<Service>(engine->ActiveScene()), nullptr);
    EXPECT_TRUE(scene().Objects().empty());
    // The setting blocks creation only, so the search still has to return a service that was
    // placed by hand.
    Service* placed = scene().CreateObject("Placed").AddComponent<Service>();
    EXPECT_EQ(LazySugar::FindLazy<Service>(engine->ActiveScene()), placed) << "an existing service is still found";
}

TEST_F(FindLazyTest, CreationIsEnabledWhenCoreSettingsIsMissing) { EXPECT_TRUE(LazyRuntimeCreationEnabled(engine->ActiveScene())); }

TEST_F(FindLazyTest, DuplicatesAreLoggedOnEveryLookupAndTheFirstIsUsed) {
    test::LogCapture log;
    Service* first = scene().CreateObject("A").AddComponent<Service>();
    scene().CreateObject("B").AddComponent<Service>();
    EXPECT_EQ(LazySugar::FindLazy<Service>(engine->ActiveScene()), first);
    EXPECT_EQ(LazySugar::FindLazy<Service>(engine->ActiveScene()), first);
    // Two lookups over the same two services give one line each, so FindLazy itself remembers
    // nothing between calls.
    EXPECT_EQ(DuplicateLines(log), 2);
}

TEST_F(FindLazyTest, InactiveServiceIsNotFound) {
    GameObject& off = scene().CreateObject("Off");
    off.AddComponent<Service>();
    off.SetActive(false);
    Service* found = LazySugar::FindLazy<Service>(engine->ActiveScene());
    ASSERT_NE(found, nullptr);
    // The suffix in the name proves that a new service was made beside the switched-off one, which
    // stays in the scene unseen.
    EXPECT_EQ(found->Name(), "Service [created at runtime]");
}

using FacadeTest = test::CoreAssetsFixture;

TEST_F(FacadeTest, RoutineResolverIsCachedAndFoundAgainAfterASceneLoad) {
    test::LogCapture log;
    RoutineResolver* first = CommonGameplayFacade::_routineResolver(engine->ActiveScene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "RoutineResolver [created at runtime]");
    // A second resolver makes any further search log the duplicate error, so the zero count below
    // shows that the cache answered.
    scene().CreateObject("Second").AddComponent<RoutineResolver>();
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(engine->ActiveScene()), first) << "cached: no second lookup";
    EXPECT_EQ(DuplicateLines(log), 0);

    Scene& next = engine->Scenes().LoadEmpty("B");
    GameObject& one = next.CreateObject("One");
    RoutineResolver* placed = one.AddComponent<RoutineResolver>();
    next.CreateObject("Two").AddComponent<RoutineResolver>();
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(engine->ActiveScene()), placed) << "the old scene's resolver counts as destroyed";
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(engine->ActiveScene()), placed);
    // The first call after the load finds "One" and "Two" and logs once; the second is served from
    // the cache and adds nothing.
    EXPECT_EQ(DuplicateLines(log), 1) << "logged by the one uncached lookup";

    // Destroying the cached resolver forces a new search, which must settle on the remaining "Two"
    // instead of creating a third.
    DestroyImmediate(one);
    RoutineResolver* again = CommonGameplayFacade::_routineResolver(engine->ActiveScene());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name(), "Two");
}

TEST_F(FacadeTest, RoutineResolverIsNoneWhenCreationIsDisabledAndFoundOnceOneExists) {
    RestartWithCoreSettings(R"({"lazyRuntimeCreationEnabled": false})");
    // A null answer must not be remembered as final, or the resolver placed next would never be
    // seen.
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(engine->ActiveScene()), nullptr);
    RoutineResolver* placed = scene().CreateObject("Placed").AddComponent<RoutineResolver>();
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(engine->ActiveScene()), placed) << "an empty cache is looked up again";
}

// A cache holds the service of the scene asked about: with the scenes of two engines alive, asking
// for one after the other finds each scene's own.
TEST_F(FacadeTest, CachedServicesBelongToTheSceneAskedAbout) {
    auto engine2 = test::MakeEngine(root.string());
    Scene& other = engine2->ActiveScene();
    Camera* cameras[2] = {};
    Scene* scenes[2] = {&scene(), &other};
    for (int i = 0; i < 2; ++i) {
        GameObject& main = scenes[i]->CreateObject("Main");
        main.AddComponent<MainCameraMark>();
        cameras[i] = main.AddComponent<Camera>();
    }
    // Alternating twice matters: a cache that ignored the scene would hand the second scene the
    // first one's camera. The failure text joins both indexes, so "10" means second round, first
    // scene.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(CommonGameplayFacade::_mainCamera(*scenes[i]), cameras[i]) << round << i;
    RoutineResolver* own = CommonGameplayFacade::_routineResolver(scene());
    EXPECT_NE(CommonGameplayFacade::_routineResolver(other), own) << "the other scene gets its own resolver";
    // Asking the other scene in between must neither replace nor destroy the resolver of the
    // first.
    EXPECT_EQ(CommonGameplayFacade::_routineResolver(scene()), own);
}

TEST_F(FacadeTest, MainCameraIsTheCameraOfTheMarkedObjectAndIsFoundAgainOnceGone) {
    // This camera has no mark, so a search that took just any camera would return it and fail the
    // null check below.
    scene().CreateObject("Unmarked").AddComponent<Camera>();
    GameObject& bare = scene().CreateObject("MarkedWithoutCamera");
    bare.AddComponent<MainCameraMark>();
    EXPECT_EQ(CommonGameplayFacade::_mainCamera(engine->ActiveScene()), nullptr) << "a mark without a camera gives none";
    // Removed so that "Main" carries the only mark when the camera is looked up next.
    DestroyImmediate(bare);

    GameObject& main = scene().CreateObject("Main");
    main.AddComponent<MainCameraMark>();
    Camera* camera = main.AddComponent<Camera>();
    EXPECT_EQ(CommonGameplayFacade::_mainCamera(engine->ActiveScene()), camera);

    Scene& next = engine->Scenes().LoadEmpty("B");
    GameObject& other = next.CreateObject("OtherMain");
    other.AddComponent<MainCameraMark>();
    Camera* second = other.AddComponent<Camera>();
    EXPECT_EQ(CommonGameplayFacade::_mainCamera(engine->ActiveScene()), second) << "the old scene's camera counts as destroyed";
}

} // namespace vesk::lazy_test
