#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/InlineCallback.h"
#include "platform/tween/TweenManager.h"

namespace vesk {
namespace {

// Counts the lives of a capture: every copy or move makes a new one, every destructor ends one.
struct Lives {
    int made = 0;
    int copies = 0;
    int ended = 0;
    int alive() const { return made - ended; }
};

struct Tracked {
    Lives* lives;
    int calls = 0;
    explicit Tracked(Lives* l) : lives(l) { ++lives->made; }
    Tracked(const Tracked& o) : lives(o.lives), calls(o.calls) {
        ++lives->made;
        ++lives->copies;
    }
    Tracked(Tracked&& o) noexcept : lives(o.lives), calls(o.calls) { ++lives->made; }
    ~Tracked() { ++lives->ended; }
};

// A capture that does not fit kCapacity is refused at compile time (a static_assert naming the
// size), so there is no run-time case for it here.
TEST(InlineCallback, MovesItsCaptureAlongAndEndsItOnce) {
    Lives lives;
    int seen = 0;
    {
        InlineCallback a([t = Tracked(&lives), &seen]() mutable { seen = ++t.calls; });
        a();
        InlineCallback b(std::move(a));
        EXPECT_FALSE(a);
        b();
        // Growing a vector moves every held capture; its state goes with it.
        std::vector<InlineCallback> list;
        list.push_back(std::move(b));
        for (int i = 0; i < 8; ++i) list.emplace_back([] {});
        list.front()();
        EXPECT_EQ(seen, 3);
        EXPECT_EQ(lives.alive(), 1);

        // Assigning over a held callback ends the old capture at once.
        list.front() = InlineCallback([] {});
        EXPECT_EQ(lives.alive(), 0);
    }
    EXPECT_EQ(lives.copies, 0);
    EXPECT_EQ(lives.ended, lives.made);
}

TEST(InlineCallback, EmptyFromNothingNullOrAnEmptyStdFunction) {
    void (*none)() = nullptr;
    const struct {
        const char* what;
        InlineCallback callback;
    } empties[] = {
        {"default", InlineCallback()},
        {"nullptr", nullptr},
        {"null function pointer", none},
        {"empty std::function", std::function<void()>()},
    };
    for (const auto& c : empties) EXPECT_FALSE(c.callback) << c.what;

    InlineCallback empty;
    EXPECT_THROW(empty(), std::bad_function_call);

    int calls = 0;
    InlineCallback wrapped(std::function<void()>([&] { ++calls; }));
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
}

// A delayed call's capture ends when the call is done, and once: the slot that held it is reused
// by the next tween.
TEST(InlineCallback, DelayedCallEndsItsCaptureOnceItRan) {
    TweenManager tweens;
    Lives lives;
    int calls = 0;
    tweens.DelayedCall(0.5f, [t = Tracked(&lives), &calls] { ++calls; });
    EXPECT_EQ(lives.alive(), 1);
    tweens.Update(UpdateKind::Normal, 0.3f, 0.3f);
    EXPECT_EQ(calls, 0);
    tweens.Update(UpdateKind::Normal, 0.3f, 0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lives.alive(), 0);
    tweens.DelayedCall(0.1f, [] {});
    tweens.Update(UpdateKind::Normal, 0.2f, 0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lives.copies, 0);
    EXPECT_EQ(lives.ended, lives.made);
}

} // namespace
} // namespace vesk
