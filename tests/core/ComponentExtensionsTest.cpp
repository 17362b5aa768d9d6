/*
 * Checks the cached component lookups on a live scene: a hit is served again while the component
 * lives, a dead entry leads to a new lookup, and a miss leaves nothing behind. The tests destroy
 * with DestroyImmediate, so a cached pointer is already dead when the next lookup runs.
 */
#include <gtest/gtest.h>

#include "core/ComponentExtensions.h"
#include "core/CoreTypes.h"
#include "core/ILazy.h"
#include "platform/scene/Scene.h"
#include "tests/core/CoreEngineFixture.h"
#include "tests/support/TestSupport.h"

namespace vesk::extensions_test {

struct Part : Component {};
struct Marked : Component, ILazy {};

using ComponentExtensionsTest = test::CoreEngineTest;

TEST_F(ComponentExtensionsTest, FoundComponentIsServedFromTheCacheWhileAlive) {
    GameObject& go = scene().CreateObject("Go");
    Part* first = go.AddComponent<Part>();
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Part>(go), first);
    Part* second = go.AddComponent<Part>();
    // The lookup above stored `first`. With `first` gone and `second` still on the object, a stale
    // answer and a fresh one differ.
    DestroyImmediate(*first);
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Part>(go), second) << "a dead entry is asked again";
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Part>(*second), second) << "the form taking a component";

    Part* out = nullptr;
    EXPECT_TRUE(ComponentExtensions::TryGetComponentCached(go, out));
    EXPECT_EQ(out, second);
    Marked* marked = go.AddComponent<Marked>();
    ILazy* asInterface = nullptr;
    EXPECT_TRUE(ComponentExtensions::TryGetComponentCached(*second, asInterface));
    EXPECT_EQ(asInterface, static_cast<ILazy*>(marked)) << "interfaces are cached too";
}

TEST_F(ComponentExtensionsTest, MissIsNotStoredAndTheTryFormReportsIt) {
    GameObject& go = scene().CreateObject("Go");
    // A non-null junk value that is never dereferenced: the null check below then proves that a
    // failed call writes its out parameter.
    Part* out = reinterpret_cast<Part*>(&go);
    EXPECT_FALSE(ComponentExtensions::TryGetComponentCached(go, out));
    EXPECT_EQ(out, nullptr);
    Part* late = go.AddComponent<Part>();
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Part>(go), late) << "the miss was not stored";
}

TEST_F(ComponentExtensionsTest, EntryOfADestroyedObjectIsNotHandedToANewOne) {
    // New objects often reuse a freed object's address, which keys the cache.
    for (int i = 0; i < 20; ++i) {
        GameObject& go = scene().CreateObject("Go");
        Part* part = go.AddComponent<Part>();
        ASSERT_EQ(ComponentExtensions::GetComponentCached<Part>(go), part);
        // The entry for this object was filled just above. If Bare gets the same address, a lookup
        // that trusted the address alone would return the old Part.
        DestroyImmediate(go);
        GameObject& bare = scene().CreateObject("Bare");
        ASSERT_EQ(ComponentExtensions::GetComponentCached<Part>(bare), nullptr);
        DestroyImmediate(bare);
    }
}

} // namespace vesk::extensions_test
