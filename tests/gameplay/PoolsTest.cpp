/*
 * Checks the pools that reuse objects instead of creating and destroying them. A Pool copies a
 * template into inactive children, keeps the idle ones in a first-in-first-out queue, and takes a
 * member back by hand or when its lifetime of game time ends. A PoolHub picks the pool for a type,
 * making it on demand or adopting pools set up by hand. An ObjectPool is simpler: a fixed ring
 * that hands out its objects in turn, even those still in use. The fixture owns the pool types,
 * because pools refer to them by pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/ObjectPool.h"
#include "gameplay/Pool.h"
#include "gameplay/PoolHub.h"
#include "gameplay/PoolMember.h"
#include "gameplay/PoolType.h"
#include "platform/base/Error.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenManager.h"
#include "tests/gameplay/GameplayFixture.h"

namespace vesk {
namespace {

class PoolsTest : public test::GameplayFixture {
protected:
    /// A type of `size` members living `lifetime` seconds, copying a PoolMember template.
    PoolType& Type(int size, int lifetime, const std::string& name = "Effects") {
        // The original lives in the template scene, so it is not counted among the pool's
        // children.
        GameObject& t = engine->Assets().Templates().CreateObject(name + "Template");
        auto type = std::make_unique<PoolType>();
        type->poolName = name;
        type->prefab = t.AddComponent<PoolMember>();
        type->size = size;
        type->lifetime = lifetime;
        // Each type sits behind a unique_ptr, so its address stays valid when the vector grows and
        // pools still point to it.
        types.push_back(std::move(type));
        return *types.back();
    }
    Pool& MakePool(PoolType& type) {
        Pool* pool = scene().CreateObject("Pool").AddComponent<Pool>();
        pool->Init(&type);
        return *pool;
    }
    // Counts idle members and those handed out, since both stay children of the pool; _instances
    // holds just the idle ones.
    static int Members(const Pool& pool) { return static_cast<int>(pool.GetTransform().Children().size()); }
    // Passes null through, so a failed Spawn shows up as a null member instead of a crash.
    static PoolMember* MemberOf(GameObject* go) { return go ? go->GetComponent<PoolMember>() : nullptr; }

    std::vector<std::unique_ptr<PoolType>> types;
};

TEST_F(PoolsTest, FillsInactiveAndGrowsByOneWhenEmptyHandingOutFirstInFirstOut) {
    Pool& pool = MakePool(Type(3, 10));
    ASSERT_EQ(Members(pool), 3);
    for (const Ref<PoolMember>& m : pool._instances) EXPECT_FALSE(m->GetGameObject().ActiveSelf());

    std::vector<PoolMember*> out;
    // Three requests empty the queue and the fourth has to create a member.
    for (int i = 0; i < 4; ++i) out.push_back(MemberOf(pool.Spawn({i, 0, 0})));
    EXPECT_EQ(Members(pool), 4) << "the fourth request makes exactly one new member";
    // A set drops duplicates, so a size of 4 means four different members.
    EXPECT_EQ(std::set<PoolMember*>(out.begin(), out.end()).size(), 4u);
    for (PoolMember* m : out) EXPECT_TRUE(m->GetGameObject().ActiveSelf());
    EXPECT_EQ(out[2]->GetTransform().Position(), glm::vec3(2, 0, 0));

    // Returned in the order C, the grown D, A: handed out again in that order.
    for (int i : {2, 3, 0}) pool.HideEffect(*out[i]);
    EXPECT_FALSE(out[3]->GetGameObject().ActiveSelf());
    // The queue now holds members 2, 3 and 0, and three requests take them in that order. Member 1
    // was never returned, so the total stays at 4.
    for (int i : {2, 3, 0}) EXPECT_EQ(MemberOf(pool.Spawn({})), out[i]);
    EXPECT_EQ(Members(pool), 4) << "no member is made while one is idle";
}

// The member's lifetime is 2 seconds of game time; the second field is how long that takes in real
// time.
struct LifetimeCase {
    float timeScale;
    double realSecondsToReturn;
};
// GoogleTest finds this by name and uses it to print the parameter in test output.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class PoolLifetimeTest : public PoolsTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(PoolLifetimeTest, MemberComesBackAfterItsLifetimeOfGameTime) {
    engine->GetTime().SetTimeScale(GetParam().timeScale);
    Pool& pool = MakePool(Type(1, 2));
    PoolMember* m = MemberOf(pool.Spawn({}));
    const double start = engine->GetTime().RealTime();
    while (engine->GetTime().RealTime() - start < GetParam().realSecondsToReturn - 0.1) engine->Frame(kFrame);
    EXPECT_TRUE(m->GetGameObject().ActiveSelf());
    // While the member is out, the idle queue is empty and _isHiding marks a return that is still
    // pending.
    EXPECT_TRUE(pool._instances.empty());
    EXPECT_TRUE(m->_isHiding);
    while (engine->GetTime().RealTime() - start < GetParam().realSecondsToReturn + 0.1) engine->Frame(kFrame);
    EXPECT_FALSE(m->GetGameObject().ActiveSelf());
    ASSERT_EQ(pool._instances.size(), 1u);
    EXPECT_FALSE(m->_isHiding);
    EXPECT_TRUE(m->IsIdle());
}

// At half speed, 2 seconds of game time take 2 / 0.5 = 4 real seconds.
INSTANTIATE_TEST_SUITE_P(TimeScales, PoolLifetimeTest, ::testing::Values(LifetimeCase{1.0f, 2.0}, LifetimeCase{0.5f, 4.0}));

TEST_F(PoolsTest, EarlyReturnIsNotRepeatedByTheTimerAndASecondReturnIsIgnored) {
    Pool& pool = MakePool(Type(2, 2));
    PoolMember* a = MemberOf(pool.Spawn({}));
    RunUntil(1.0);
    pool.HideEffect(*a);
    test::LogCapture log;
    pool.HideEffect(*a); // returned twice
    EXPECT_TRUE(log.Contains("was returned while already idle"));
    EXPECT_EQ(pool._instances.size(), 2u) << "the second return must not queue the member again";

    // The timer from the first spawn was due at 2 s. Had the early return left it running, the
    // member would have been returned again by now.
    RunUntil(3.0); // past the first lifetime
    EXPECT_EQ(pool._instances.size(), 2u);
    // A member queued twice would come out of both of these requests.
    PoolMember* first = MemberOf(pool.Spawn({}));
    PoolMember* second = MemberOf(pool.Spawn({}));
    EXPECT_NE(first, second) << "one member handed out twice at once";
    EXPECT_EQ(Members(pool), 2);
}

TEST_F(PoolsTest, HideAfterRestartsTheTimerAndASpawnStopsTheMembersTweens) {
    Pool& pool = MakePool(Type(1, 2));
    PoolMember* m = MemberOf(pool.Spawn({}));
    RunUntil(1.5);
    // Called at 1.5 s with 2 s to go, this moves the return to 3.5 s, which the checks at 3.0 and
    // 3.6 enclose.
    m->HideAfter(pool, 2.0f);
    RunUntil(3.0);
    EXPECT_TRUE(m->GetGameObject().ActiveSelf()) << "the first timer (due at 2 s) was cancelled";
    RunUntil(3.6);
    EXPECT_FALSE(m->GetGameObject().ActiveSelf());

    bool tweenCompleted = false;
    // The tween starts on the idle member and would end at about 4.6 s. The check at 5.0 comes
    // after that, but before the new lifetime ends at about 5.6.
    engine->Tweens().Move(m->GetTransform(), {100, 0, 0}, 1.0f).OnComplete([&] { tweenCompleted = true; });
    ASSERT_EQ(MemberOf(pool.Spawn({5, 0, 0})), m);
    RunUntil(5.0);
    EXPECT_FALSE(tweenCompleted);
    EXPECT_EQ(m->GetTransform().Position(), glm::vec3(5, 0, 0)) << "a tween left from before moved the member";
}

TEST_F(PoolsTest, BadTypeHandsOutNothingAndIsReportedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*spoil)(PoolType&);
        const char* message;
    };
    const Case cases[] = {
        {"no prefab", [](PoolType& t) { t.prefab = nullptr; }, "has a pool type without a prefab"},
        {"negative size", [](PoolType& t) { t.size = -1; }, "negative size"},
        {"zero lifetime", [](PoolType& t) { t.lifetime = 0; }, "lifetime is not above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolType& type = Type(2, 2);
        c.spoil(type);
        // Capturing starts before the pool is initialised, so an error raised by Init counts as
        // well as one raised by Spawn.
        test::LogCapture log;
        Pool& pool = MakePool(type);
        EXPECT_EQ(pool.Spawn({}), nullptr);
        EXPECT_EQ(pool.Spawn({}), nullptr);
        EXPECT_EQ(Members(pool), 0);
        // Two failed requests must still give a single report.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.message), std::string::npos) << log.Errors()[0];
    }
    test::LogCapture log;
    // This pool never gets an Init call, so it has no type when Spawn is called.
    Pool* untyped = scene().CreateObject("Untyped").AddComponent<Pool>();
    EXPECT_EQ(untyped->Spawn({}), nullptr);
    EXPECT_TRUE(log.Contains("has no pool type"));
}

TEST_F(PoolsTest, HubMakesOnePoolPerTypeOnFirstSpawn) {
    PoolHub* hub = scene().CreateObject("Hub").AddComponent<PoolHub>();
    PoolType& confetti = Type(3, 5, "Confetti");
    GameObject* a = hub->Spawn(&confetti, {1, 2, 3});
    GameObject* b = hub->Spawn(&confetti, {4, 5, 6});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(4, 5, 6));
    // Two requests for one type leave one entry: the second found the pool made by the first.
    ASSERT_EQ(hub->_poolTypes.size(), 1u);
    EXPECT_EQ(hub->_poolTypes[0].Get(), &confetti);
    // The hub puts the new pool under itself and names it after the type's poolName.
    ASSERT_EQ(hub->GetTransform().Children().size(), 1u);
    const GameObject& poolObject = hub->GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(poolObject.Name(), "Confetti");
    EXPECT_EQ(hub->PoolOf(&confetti), poolObject.GetComponent<Pool>());
    EXPECT_EQ(Members(*hub->PoolOf(&confetti)), 3) << "filled with the whole size at the first request";

    test::LogCapture log;
    EXPECT_EQ(hub->Spawn(nullptr, {}), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PoolsTest, HubFillsManualPoolsAndSkipsFaultyOnes) {
    PoolType& sparks = Type(2, 5, "Sparks");
    PoolType& smoke = Type(1, 5, "Smoke");
    // Sets the type but does not call Init, leaving it to the hub to fill the pool.
    auto manual = [&](const char* name, PoolType* type) {
        Pool* p = scene().CreateObject(name).AddComponent<Pool>();
        p->_poolType = type;
        return p;
    };
    Pool* first = manual("First", &sparks);
    Pool* untyped = manual("Untyped", nullptr);
    Pool* duplicate = manual("Duplicate", &sparks);
    Pool* last = manual("Last", &smoke);

    GameObject& hubObject = scene().CreateObject("Hub");
    // The hub is off until its list is complete, because it sets up the manual pools when it is
    // activated.
    hubObject.SetActive(false);
    PoolHub* hub = hubObject.AddComponent<PoolHub>();
    hub->_manualSetupPools = {first, untyped, duplicate, last};
    test::LogCapture log;
    hubObject.SetActive(true);

    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("('Untyped') has no pool type"));
    EXPECT_TRUE(log.Contains("('Duplicate') has the type"));
    EXPECT_EQ(Members(*first), 2);
    // The first pool listed for a type wins; the duplicate is reported and stays empty.
    EXPECT_EQ(Members(*duplicate), 0);
    EXPECT_EQ(Members(*last), 1) << "pools after a faulty one are still set up";
    EXPECT_EQ(hub->PoolOf(&sparks), first);
    EXPECT_EQ(hub->PoolOf(&smoke), last);
    // The parent shows which pool served the request.
    EXPECT_EQ(MemberOf(hub->Spawn(&smoke, {}))->GetTransform().Parent(), &last->GetTransform());
    EXPECT_TRUE(hub->_poolTypes.empty()) << "manual pools are not listed as met types";
}

TEST_F(PoolsTest, ObjectPoolIsARingOfStoppedObjects) {
    WithPhysics();
    GameObject& original = engine->Assets().Templates().CreateObject("Ball");
    original.GetTransform().SetPosition({0, 5, 0});
    original.AddComponent<Rigidbody>();
    ObjectPool* ring = scene().CreateObject("Ring").AddComponent<ObjectPool>();
    // The inner catch checks the message and rethrows, so that the outer macro can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                ring->Spawn();
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Object pool isn't initialized!");
                throw;
            }
        },
        Error);

    ring->Init(&original, 2);
    GameObject* a = ring->Spawn();
    GameObject* b = ring->Spawn();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(0, 5, 0));
    a->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    a->GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
    // With a ring of 2 the third request comes round to the first object, although nobody returned
    // it.
    EXPECT_EQ(ring->Spawn(), a);
    // Reuse stops the body; otherwise it would carry on with the motion of its previous use.
    EXPECT_EQ(a->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(a->GetComponent<Rigidbody>()->AngularVelocity(), glm::vec3(0.0f));

    Ref<GameObject> oldA(a);
    ring->Init(&original, 1);
    // Destruction is checked after a frame has run, not straight after Init.
    engine->Frame(kFrame);
    EXPECT_FALSE(oldA) << "a second Init destroys the first ring";
    EXPECT_EQ(ring->GetTransform().Children().size(), 1u);

    // An empty ring has nothing to hand out, so Spawn throws just as it did before the first Init.
    ring->Init(&original, 0);
    EXPECT_THROW(ring->Spawn(), Error);
}

TEST_F(PoolsTest, ObjectPoolMakesItsRingFromEditorValuesAtStart) {
    GameObject& original = engine->Assets().Templates().CreateObject("Crate");
    ObjectPool* ring = scene().CreateObject("Ring").AddComponent<ObjectPool>();
    // The fields are filled in before the first frame, because the ring is built from them when
    // the component starts.
    ring->_prefab = &original;
    ring->_size = 3;
    engine->Frame(kFrame);
    ASSERT_TRUE(ring->_reservedObjects.has_value());
    EXPECT_EQ(ring->_reservedObjects->size(), 3u);
    EXPECT_NE(ring->Spawn(), nullptr);
}

} // namespace
} // namespace vesk
