/*
 * Covers two observable values: TrackableValue, which lives in memory and may have a loader, and
 * DataContainer, which adds a key in the persistent store. Both announce a write only when it
 * differs from the value held in memory. The store can change without the container, so these
 * tests write to it directly to show when a container reads, when it saves and what it compares
 * against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/DataContainer.h"
#include "core/TrackableValue.h"
#include "tests/support/TestSupport.h"

namespace vesk {
namespace {

TEST(TrackableValue, LoaderWinsOverEarlierWriteAndChangesAnnounceOnce) {
    // The loader does not run at construction or on a write, but on the first read. Its 7 is not
    // announced, so the listener hears 3 and 4, and the repeated 4 is silent.
    TrackableValue<float> v(0, [] { return 7.0f; });
    std::vector<float> heard;
    v.Changed.Subscribe([&](float x) { heard.push_back(x); });
    v.SetValue(3);
    EXPECT_EQ(v.Value(), 7) << "the first read loads, replacing the written value";
    v.SetValue(4);
    v.SetValue(4);
    EXPECT_EQ(heard, (std::vector<float>{3, 4}));
    EXPECT_EQ(v.Value(), 4);
}

TEST(TrackableValue, NaNEqualsNaNAndListenersKeepOrder) {
    TrackableValue<float> v(NAN);
    std::vector<int> order;
    const int first = v.Changed.Subscribe([&](float) { order.push_back(1); });
    v.Changed.Subscribe([&](float) { order.push_back(2); });
    // NaN compares unequal to itself in C++, so a plain comparison would announce this write as a
    // change.
    v.SetValue(NAN);
    EXPECT_TRUE(order.empty());
    v.SetValue(1);
    v.Changed.Unsubscribe(first);
    v.SetValue(2);
    // The write of 1 reaches both listeners in order of subscription; the write of 2 reaches only
    // the second, as the first has left.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

class DataContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that overlap from sharing a folder.
        dir = std::filesystem::temp_directory_path() / ("vesk-containers-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine = test::MakeEngine();
        engine->SetStore(KeyValueStore::Open(dir));
    }
    void TearDown() override {
        // The engine goes first so that its store is no longer in use when the files are deleted.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(DataContainerTest, ReadsStoreEveryTimeAndWritesEveryTime) {
    engine->Store().SetInt(kSaveStore, "Count", 5);
    DataContainer<int> c(engine->Services(), "Count", 0);
    int announced = 0;
    c.Changed.Subscribe([&](int) { ++announced; });
    EXPECT_EQ(c.Value(), 5);
    // Reading gave 5 from the store but left the in-memory value at 0, so this write counts as a
    // change from 0 to 5.
    c.SetValue(5);
    EXPECT_EQ(announced, 1) << "the base still held the default 0";
    c.SetValue(5);
    EXPECT_EQ(announced, 1);
    // Changes the store behind the container. Writing 5 again is no change in memory and announces
    // nothing, yet it must still overwrite the 9.
    engine->Store().SetInt(kSaveStore, "Count", 9);
    c.SetValue(5);
    EXPECT_EQ(engine->Store().GetInt(kSaveStore, "Count"), 5) << "every write is stored, also an unchanged one";
    c.Clear();
    EXPECT_EQ(c.Value(), 0);
    EXPECT_FALSE(engine->Store().HasKey(kSaveStore, "Count"));
}

TEST_F(DataContainerTest, TwoContainersShareTheKeyButNotTheirAnnouncements) {
    DataContainer<bool> a(engine->Services(), "Flag", false), b(engine->Services(), "Flag", false);
    int heardB = 0;
    b.Changed.Subscribe([&](bool) { ++heardB; });
    a.SetValue(true);
    // Reads go to the store, so b sees the new flag at once, although its own listeners are told
    // nothing.
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(heardB, 0);
    DataContainer<std::string> s(engine->Services(), "Name", "none");
    EXPECT_EQ(s.Value(), "none");
    s.SetValue("Vesk");
    EXPECT_EQ(DataContainer<std::string>(engine->Services(), "Name", "").Value(), "Vesk");
}

TEST_F(DataContainerTest, WithoutAutoLoadReadsOnceAndKeepsItsCopy) {
    engine->Store().SetFloat(kSaveStore, "Speed", 2.5f);
    DataContainer<float> c(engine->Services(), "Speed", 1.0f, false, false);
    EXPECT_EQ(c.Value(), 2.5f);
    // The container took its copy of 2.5 at the first read, so this later store value goes
    // unnoticed.
    engine->Store().SetFloat(kSaveStore, "Speed", 3.0f);
    EXPECT_EQ(c.Value(), 2.5f);
    c.SetValue(4);
    EXPECT_EQ(engine->Store().GetFloat(kSaveStore, "Speed"), 3.0f) << "no auto-save";
    // Until this call the 4 exists in memory only.
    c.Save();
    EXPECT_EQ(engine->Store().GetFloat(kSaveStore, "Speed"), 4.0f);
}

// A key another program stored with another type (the start counter "_seed" as text) costs one
// error line and the default, never the game; the next write keeps the old row beside the new one.
TEST_F(DataContainerTest, KeyStoredWithAnotherTypeReadsTheDefaultAndIsKeptOnWrite) {
    test::LogCapture log;
    engine->Store().SetString(kSaveStore, "_seed", "text");
    DataContainer<int> c(engine->Services(), "_seed", 5);
    EXPECT_EQ(c.Value(), 5);
    EXPECT_EQ(c.Value(), 5);
    // Two reads give one error line, so a value read every frame would not flood the log.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"_seed\""), std::string::npos) << log.Errors()[0];
    c.SetValue(6);
    EXPECT_EQ(c.Value(), 6);
    // An underscore is a wildcard in LIKE, so it is escaped to match the literal key; the percent
    // sign stands for the varying end of the name under which the old row was kept.
    Statement kept = engine->Store().Db().Prepare("SELECT value FROM kv WHERE key LIKE '\\_seed.replaced-%' ESCAPE '\\'");
    ASSERT_TRUE(kept.Step());
    EXPECT_EQ(kept.ColumnText(0), "text");
    // The write that set the old row aside logs one line of its own, on top of the one from
    // reading.
    EXPECT_EQ(log.Errors().size(), 2u);
}

} // namespace
} // namespace vesk
