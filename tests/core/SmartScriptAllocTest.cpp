/*
 * Checks the component lookups that remember their results. CanBeNull and NoAlloc set options for
 * the next lookup only, and each kind of lookup keeps a cache of its own, which also stores empty
 * answers. The tests add or destroy components behind the cache's back and compare the plain call
 * with a NoAlloc call, which searches afresh.
 */
#include <gtest/gtest.h>

#include "core/SmartScriptAlloc.h"
#include "tests/core/CoreAssetsFixture.h"
#include "tests/core/ErrorText.h"

namespace vesk::alloc_test {

struct Cached : SmartScriptAlloc {};
struct Part : Component {};

class SmartScriptAllocTest : public test::CoreAssetsFixture {
protected:
    void SetUp() override {
        CoreAssetsFixture::SetUp();
        MakeObjects();
    }
    // Kept apart from SetUp because a test that restarts the engine has to build the objects
    // again; the old pointers are dead by then.
    void MakeObjects() {
        self = &scene().CreateObject("Self");
        child = &scene().CreateObject("Child", &self->GetTransform());
        cached = self->AddComponent<Cached>();
    }
    GameObject *self, *child;
    Cached* cached;
};

TEST_F(SmartScriptAllocTest, MissingResultRaisesUnlessAllowedForThatLookup) {
    EXPECT_EQ(test::ErrorText([&] { cached->Get<Part>(); }), "Component was not found!");
    // Each step uses a different kind of lookup. Repeating this one would return its cached null
    // without raising, and so hide whether CanBeNull had been reset.
    EXPECT_EQ(cached->CanBeNull().ParentGet<Part>(), nullptr);
    EXPECT_THROW(cached->ChildrenGet<Part>(), Error) << "CanBeNull applies to one lookup only";
    EXPECT_EQ(cached->Find<Part>(true), nullptr);
}

TEST_F(SmartScriptAllocTest, EmptyResultIsCachedAndNoAllocBypassesTheCacheOnce) {
    EXPECT_EQ(cached->CanBeNull().Get<Part>(), nullptr);
    Part* part = self->AddComponent<Part>();
    EXPECT_EQ(cached->Get<Part>(), nullptr) << "the cached empty answer, and no error although canBeNull is false";
    EXPECT_EQ(cached->NoAlloc().Get<Part>(), part);
    EXPECT_EQ(cached->Get<Part>(), nullptr) << "NoAlloc neither stored nor outlived its lookup";
    EXPECT_EQ(cached->ChildrenGet<Part>(), part) << "each kind of lookup has its own cache";
}

TEST_F(SmartScriptAllocTest, FoundComponentIsCachedAndReadsNullOnceDestroyed) {
    Part* first = child->AddComponent<Part>();
    EXPECT_EQ(cached->ChildrenGet<Part>(), first);
    Part* second = child->AddComponent<Part>();
    // The cache held the first Part. It now reads null and does not move on to the second one,
    // which only a fresh search finds.
    DestroyImmediate(*first);
    EXPECT_EQ(cached->ChildrenGet<Part>(), nullptr) << "a destroyed cached component is not handed out";
    EXPECT_EQ(cached->NoAlloc().ChildrenGet<Part>(), second);
}

TEST_F(SmartScriptAllocTest, RaisingLookupStillResetsTheParameters) {
    EXPECT_THROW(cached->NoAlloc().Get<Part>(), Error);
    // The options must be reset on the throwing path as well, or the next lookup would silently
    // skip the cache.
    EXPECT_TRUE(cached->IsAllocationEnabled());
    EXPECT_EQ(cached->CanBeNull().Get<Part>(), nullptr);
    self->AddComponent<Part>();
    EXPECT_EQ(cached->Get<Part>(), nullptr) << "the lookup after the failed NoAlloc one was cached";
}

TEST_F(SmartScriptAllocTest, PluralResultsAreCachedAndDropDestroyedEntries) {
    Part* a = self->AddComponent<Part>();
    EXPECT_EQ(cached->Gets<Part>(), std::vector<Part*>{a});
    Part* b = self->AddComponent<Part>();
    EXPECT_EQ(cached->Gets<Part>(), std::vector<Part*>{a}) << "cached";
    DestroyImmediate(*a);
    // Only a was cached, so dropping it leaves an empty list. The cached call does not search
    // again, and b stays unseen until NoAlloc.
    EXPECT_TRUE(cached->Gets<Part>().empty());
    EXPECT_EQ(cached->NoAlloc().Gets<Part>(), std::vector<Part*>{b});

    EXPECT_EQ(cached->Finds<Cached>(false).size(), 1u);
    // The one result is b on the object itself, as the upward search includes its starting point.
    EXPECT_EQ(cached->ParentGets<Part>(false).size(), 1u) << "plural forms never raise";
    scene().CreateObject("Late").AddComponent<Cached>();
    EXPECT_EQ(cached->Finds<Cached>().size(), 1u) << "cached";
    EXPECT_EQ(cached->NoAlloc().Finds<Cached>().size(), 2u);
}

TEST_F(SmartScriptAllocTest, AllocationSwitchedOffInCoreSettingsDisablesEveryCache) {
    RestartWithCoreSettings(R"({"allocationEnabled": false})");
    MakeObjects();
    EXPECT_FALSE(cached->IsAllocationEnabled());
    EXPECT_EQ(cached->CanBeNull().Get<Part>(), nullptr);
    EXPECT_TRUE(cached->Gets<Part>().empty());
    Part* part = self->AddComponent<Part>();
    // The empty answer given before the Part was added was not kept, so the plain call finds it at
    // once.
    EXPECT_EQ(cached->Get<Part>(), part);
    EXPECT_EQ(cached->Gets<Part>(), std::vector<Part*>{part});
}

} // namespace vesk::alloc_test
