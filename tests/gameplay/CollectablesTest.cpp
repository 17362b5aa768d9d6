/*
 * Tests collectables from the pick to their removal, together with the picker that finds them by
 * physics contact. Some tests call Pick directly to check the single pick, the lifetime and the
 * healing; others place overlapping spheres and let the engine's frames bring about the pick.
 * Coins pay into a money value that is read through the progression database, so the fixture gives
 * the engine a key-value store in a temporary folder. A test that replaces the engine must set
 * that store again before it goes on.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "gameplay/Coin.h"
#include "gameplay/CollectablesPicker.h"
#include "gameplay/InstantCureBonus.h"
#include "platform/base/Error.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/GameProgressionDatabase.h"
#include "tests/gameplay/GameplayFixture.h"
#include "utilities/Health.h"

namespace vesk {
namespace {

// Counts its picks.
struct CountingCollectable : Collectable {
    int picks = 0;
    GameObject* owner = nullptr;
    void OnPick(GameObject& o) override {
        ++picks;
        owner = &o;
    }
};

class CollectablesTest : public test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's store.
        store = std::filesystem::temp_directory_path() / ("vesk-collectables-" + std::to_string(::getpid()));
        engine->SetStore(KeyValueStore::Open(store));
    }
    void TearDown() override {
        // The engine is destroyed first, so its store is no longer in use when the folder is
        // deleted.
        GameplayFixture::TearDown();
        std::filesystem::remove_all(store);
    }

    // A collectable of type T with a trigger sphere of radius 0.5 at `position`, configured
    // before it wakes.
    template <class T>
    T& Item(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& o = scene().CreateObject(name);
        // Switched off before any component is added, so the collider and the item come alive
        // together at SetActive(true), with the radius and trigger flag already set. Fields that a
        // test sets on the returned item come after that.
        o.SetActive(false);
        o.GetTransform().SetPosition(position);
        SphereCollider& sphere = *o.AddComponent<SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetIsTrigger(true);
        T& item = *o.AddComponent<T>();
        o.SetActive(true);
        return item;
    }
    // A picker on a weightless body at `position` with a sphere of radius 0.5 and, when
    // `secondCollider`, a second sphere on a child; both overlap an item at the same place.
    CollectablesPicker& Picker(const std::string& name, const glm::vec3& position, bool secondCollider) {
        GameObject& o = scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        Rigidbody& body = *o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        o.AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (secondCollider) {
            GameObject& child = scene().CreateObject(name + " Hand", &o.GetTransform());
            child.GetTransform().SetLocalPosition({0.3f, 0, 0});
            child.AddComponent<SphereCollider>()->SetRadius(0.5f);
        }
        return *o.AddComponent<CollectablesPicker>();
    }
    float Money() { return CommonGameplayFacade::_db(engine->ActiveScene())->Money.Value(); }

    std::filesystem::path store;
};

TEST_F(CollectablesTest, ACollectableIsPickedOnce) {
    CountingCollectable& item = Item<CountingCollectable>("Gem");
    GameObject& owner = scene().CreateObject("Owner");
    // A negative lifetime means the item is never removed, so it is still there for the second
    // pick.
    item._lifeTimeAfterPick = -1;
    EXPECT_FALSE(item.IsPicked());
    item.Pick(owner);
    EXPECT_TRUE(item.IsPicked());
    EXPECT_EQ(item.owner, &owner);
    // Caught by hand because the message is checked as well as the type; ADD_FAILURE covers the
    // case where nothing is thrown.
    try {
        item.Pick(owner);
        ADD_FAILURE() << "a second pick went through";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Already picked!");
    }
    EXPECT_EQ(item.picks, 1);
}

TEST_F(CollectablesTest, APickedCollectableGoesAfterItsLifetime) {
    struct Case {
        float lifetime;
        double gone; // game seconds after the pick; < 0: never
    };
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{1, 1}}) {
        Restart();
        // Restart builds a new engine, which does not have the store that SetUp gave to the old
        // one.
        engine->SetStore(KeyValueStore::Open(store));
        CountingCollectable& item = Item<CountingCollectable>("Gem");
        item._lifeTimeAfterPick = c.lifetime;
        // The Ref turns false once the object is destroyed, so it can be asked after the item
        // itself is gone.
        const Ref<GameObject> gem(&item.GetGameObject());
        item.Pick(scene().CreateObject("Owner"));
        // Only a positive lifetime has a time before removal to look at. For 1 s the gem must
        // still exist at about 0.97 s and be gone by about 1.03 s; for -1 it must still exist
        // after 10 s.
        if (c.gone > 0) {
            RunUntil(c.gone - 2 * kFrame);
            EXPECT_TRUE(gem) << c.lifetime;
        }
        RunUntil((c.gone < 0 ? 10 : c.gone) + 2 * kFrame);
        EXPECT_EQ(static_cast<bool>(gem), c.gone < 0) << c.lifetime;
    }
}

TEST_F(CollectablesTest, ACoinTouchedByTwoPickersWithTwoCollidersPaysOnce) {
    test::LogCapture log;
    WithPhysics();
    Coin& coin = Item<Coin>("Coin");
    coin._cost = 5;
    GameObject& sparkle = scene().CreateObject("Sparkle");
    sparkle.SetActive(false);
    coin._pickEffect = &sparkle;
    const float before = Money();
    std::vector<std::string> picked;
    // The pickers' spheres start at x = 0.2 and 0.5 for First and at -0.2 and 0.1 for Second. With
    // radii of 0.5 on both sides, anything closer than 1 m to the coin overlaps it, so all four
    // touch it from the start and compete for one pick.
    for (CollectablesPicker* p : {&Picker("First", {0.2f, 0, 0}, true), &Picker("Second", {-0.2f, 0, 0}, true)})
        p->Picked.Subscribe([&picked](GameObject& who) { picked.push_back(who.Name()); });

    engine->RunFrames(3);
    EXPECT_TRUE(coin.IsPicked());
    EXPECT_EQ(Money(), before + 5);
    EXPECT_EQ(picked.size(), 1u) << "one pick, by one of the pickers";
    EXPECT_TRUE(sparkle.ActiveSelf());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front() << ": the picked coin was picked again";
}

TEST_F(CollectablesTest, APickerIgnoresObjectsThatAreNotCollectables) {
    WithPhysics();
    GameObject& rock = scene().CreateObject("Rock");
    SphereCollider& sphere = *rock.AddComponent<SphereCollider>();
    // Made a trigger at the picker's own position, so it differs from an item only in lacking a
    // Collectable.
    sphere.SetIsTrigger(true);
    int picks = 0;
    Picker("Picker", {0, 0, 0}, false).Picked.Subscribe([&](GameObject&) { ++picks; });
    engine->RunFrames(3);
    EXPECT_EQ(picks, 0);
}

TEST_F(CollectablesTest, ACureHealsThePickersHealth) {
    GameObject& picker = scene().CreateObject("Picker");
    // Kept off until _maxPoints is set, so Health wakes with the maximum of 10.
    picker.SetActive(false);
    Health& health = *picker.AddComponent<Health>();
    health._maxPoints = 10;
    picker.SetActive(true);
    health.SetCurrentPoints(9);
    InstantCureBonus& cure = Item<InstantCureBonus>("Cure");
    cure._healPoints = 5;
    cure.Pick(picker);
    // 9 points plus 5 give 14, so the cure is not capped at the maximum of 10.
    EXPECT_EQ(health.CurrentPoints(), 14);
}

TEST_F(CollectablesTest, ACureForAPickerWithoutHealthIsReportedAndUsedUp) {
    test::LogCapture log;
    InstantCureBonus& cure = Item<InstantCureBonus>("Cure");
    cure._healPoints = 5;
    const Ref<GameObject> object(&cure.GetGameObject());
    cure.Pick(scene().CreateObject("Ghost"));
    EXPECT_TRUE(cure.IsPicked());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"InstantCureBonus on 'Cure': the picker 'Ghost' has no Health; nobody is healed"});
    // The test leaves the lifetime at its default and expects the object to be gone within a
    // second and two frames.
    RunUntil(1 + 2 * kFrame);
    EXPECT_FALSE(object) << "removed as usual";
}

TEST_F(CollectablesTest, ASceneFileSetsTheCollectablesFields) {
    UseAssetFolder();
    // UseAssetFolder has replaced the engine, so the store is set anew before the scene with the
    // coin is loaded.
    engine->SetStore(KeyValueStore::Open(store));
    LoadScene("Loot", R"({"objects": [
        {"name": "Sparkle", "active": false},
        {"name": "Coin", "components": [{"type": "Coin", "_cost": 7, "_lifeTimeAfterPick": -1,
                                          "_pickEffect": {"ref": "Sparkle"}}]},
        {"name": "Cure", "components": [{"type": "InstantCureBonus", "_healPoints": 3, "_lifeTimeAfterPick": 2}]},
        {"name": "Player", "components": [{"type": "CollectablesPicker"}]}]})");
    Coin& coin = *scene().Find("Coin")->GetComponent<Coin>();
    EXPECT_EQ(coin._cost, 7);
    EXPECT_EQ(coin._lifeTimeAfterPick, -1);
    // The reference is resolved by name although Sparkle is switched off in the scene.
    ASSERT_NE(coin._pickEffect.Get(), nullptr);
    EXPECT_EQ(coin._pickEffect->Name(), "Sparkle");
    InstantCureBonus& cure = *scene().Find("Cure")->GetComponent<InstantCureBonus>();
    EXPECT_EQ(cure._healPoints, 3);
    EXPECT_EQ(cure._lifeTimeAfterPick, 2);
    EXPECT_NE(scene().Find("Player")->GetComponent<CollectablesPicker>(), nullptr);
}

} // namespace
} // namespace vesk
