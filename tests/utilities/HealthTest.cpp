/*
 * Follows a Health component from creation through damage, healing and death, then the delayed
 * kill helpers built on it. Make prepares each component on an inactive object and subscribes to
 * its events before waking it; the events land in one shared list that tests drain with TakeEvents
 * between steps. Effects are copied from inactive templates, so counting objects by name tells
 * whether a copy was made. Removal comes later than the lethal hit, and handles are used to see
 * when an object is gone. Corpses and kills through a health run on real time, a plain destruction
 * on game time, and tests slow the time scale to tell them apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameplaySettings.h"
#include "platform/base/Error.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/Health.h"
#include "utilities/HealthSugar.h"
#include "utilities/VeskTime.h"

namespace vesk {
namespace {

class HealthTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
    }
    void TearDown() override {
        // The engine goes before the folder it was started on. settingsRoot stays empty unless a
        // test restarted the engine, and then there is nothing to delete.
        engine.reset();
        if (!settingsRoot.empty()) std::filesystem::remove_all(settingsRoot);
    }
    // Looked up on each call, because some tests replace the engine and a stored reference would
    // dangle.
    Scene& scene() { return engine->ActiveScene(); }

    // Restarts the engine on an asset folder whose GameplaySettings holds `json`: the shipped
    // settings name level templates made of types this folder's tests do not register.
    void RestartWithGameplaySettings(const std::string& json) {
        // References to objects of the old engine are dangling after this, so call it before
        // creating anything.
        engine.reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        settingsRoot = std::filesystem::temp_directory_path() / ("vesk-health-" + std::to_string(::getpid()));
        std::filesystem::create_directories(settingsRoot / "settings");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the new engine starts.
        std::ofstream(settingsRoot / "settings" / "GameplaySettings.json") << json;
        engine = test::MakeEngine(settingsRoot.string());
    }

    // A Health of `max` points, configured before it wakes (as a loaded one is), whose events
    // are written to `events`.
    Health& Make(const std::string& name, float max, const std::function<void(Health&)>& configure = {},
                 GameObject* parent = nullptr) {
        GameObject& o = scene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        // Keeps the component from waking when it is added; the maximum, the configuration and the
        // subscriptions must be in place first.
        o.SetActive(false);
        Health& h = *o.AddComponent<Health>();
        h._maxPoints = max;
        if (configure) configure(h);
        // The name is captured by value because the handlers outlive this call.
        h.Died.Subscribe([this, name] { events.push_back(name + " Died"); });
        h.Damaged.Subscribe([this, name] { events.push_back(name + " Damaged"); });
        h.PointsChanged.Subscribe([this, name] { events.push_back(name + " PointsChanged"); });
        // Wakes the component, which fills its points. This is why each new Health leaves a
        // PointsChanged in the list.
        o.SetActive(true);
        return h;
    }
    // An inactive effect template.
    GameObject& Effect(const std::string& name) {
        GameObject& o = scene().CreateObject(name);
        o.SetActive(false);
        return o;
    }
    // Inactive objects count too, so a template and one copy of it give 2. The check on o skips
    // empty entries.
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& o : scene().Objects()) n += o && o->Name() == name;
        return n;
    }
    // Takes a duration from now, unlike a fixed moment on the clock; the last frame may overshoot
    // slightly.
    void RunReal(double seconds) {
        const double end = engine->GetTime().RealTime() + seconds;
        while (engine->GetTime().RealTime() < end - 1e-9) engine->Frame(kFrame);
    }
    // Hands over the list and leaves an empty one, so the next call shows only what happened in
    // between.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events; // outlives the engine, whose teardown still runs hooks
    std::unique_ptr<Engine> engine;
    std::filesystem::path settingsRoot;
};

TEST_F(HealthTest, HitsRaiseDamagedUntilTheLethalOneRaisesDied) {
    GameObject& attacker = scene().CreateObject("Attacker");
    GameObject& hit = Effect("Hit");
    GameObject& boom = Effect("Boom");
    Health& h = Make("Box", 10, [&](Health& x) {
        x._hitEffect = &hit;
        x._deathEffect = &boom;
    });
    h.GetTransform().SetPosition({3, 4, 5});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Box PointsChanged"}) << "creation fills the points";
    EXPECT_EQ(h.CurrentPoints(), 10);

    h.ApplyDamage(&attacker, 3);
    EXPECT_EQ(h.CurrentPoints(), 7);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Box PointsChanged", "Box Damaged"}));
    EXPECT_EQ(h.LastAttacker(), &attacker);
    ASSERT_EQ(Count("Hit"), 2) << "one hit effect copied";
    // The copy is the newest object, hence last in the list. It stands where the box is, but
    // without a parent.
    EXPECT_EQ(scene().Objects().back()->GetTransform().Position(), glm::vec3(3, 4, 5));
    EXPECT_EQ(scene().Objects().back()->GetTransform().Parent(), nullptr);

    // A handle is needed because h must not be touched once the object has been removed.
    const Ref<GameObject> box(&h.GetGameObject());
    // 7 - 7 = 0: reaching exactly zero is already lethal. The object remains readable until the
    // next frame removes it.
    h.ApplyDamage(nullptr, 7);
    EXPECT_EQ(h.CurrentPoints(), 0);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Box PointsChanged", "Box Died"})) << "no Damaged on a lethal hit";
    EXPECT_EQ(Count("Hit"), 2) << "no hit effect on a lethal hit";
    EXPECT_EQ(Count("Boom"), 2) << "the death effect";
    engine->RunFrames(1);
    EXPECT_FALSE(box);
}

TEST_F(HealthTest, TheDeadIgnoreFurtherDamage) {
    GameObject& first = scene().CreateObject("First");
    GameObject& second = scene().CreateObject("Second");
    Health& h = Make("Box", 10);
    TakeEvents();
    // 10 - 15 = -5. The later hit must change neither these points nor the recorded attacker.
    h.ApplyDamage(&first, 15);
    EXPECT_EQ(h.CurrentPoints(), -5) << "not clamped";
    TakeEvents();
    h.ApplyDamage(&second, 1);
    EXPECT_EQ(h.CurrentPoints(), -5);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(h.LastAttacker(), &first);
}

TEST_F(HealthTest, AHealRestoresAtLeastThePlainMaximum) {
    struct Case {
        float max, at, heal, expected;
        int dataMax; // 0: plain mode
    };
    // The result is the larger of points plus heal and _maxPoints: 4 + 2 = 6 is lifted to 10, 9 +
    // 5 = 14 stays above the maximum, and -3 + 1 = -2 is lifted to 10. The last row gives 10
    // although its asset says 30.
    for (const Case& c : {Case{10, 4, 2, 10, 0}, Case{10, 9, 5, 14, 0}, Case{10, -3, 1, 10, 0},
                          // Health-data mode still heals up to the component's own _maxPoints.
                          Case{10, 4, 2, 10, 30}}) {
        // The component keeps a raw pointer to this asset, so the object is destroyed at the end
        // of each round, before the asset is freed.
        auto data = std::make_unique<HealthData>();
        data->maxPoints = c.dataMax;
        Health& h = Make("Box", c.max, [&](Health& x) {
            x.isHealthDataMode = c.dataMax > 0;
            x._healthData = data.get();
        });
        h.SetCurrentPoints(c.at);
        TakeEvents();
        h.Heal(c.heal);
        EXPECT_EQ(h.CurrentPoints(), c.expected) << c.at << " + " << c.heal;
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Box PointsChanged"});
        DestroyImmediate(h.GetGameObject());
    }
}

TEST_F(HealthTest, NonPositiveAmountsAreRefusedAndChangeNothing) {
    Health& h = Make("Box", 10);
    // Below the maximum, so that an unwanted refill or change would show.
    h.SetCurrentPoints(6);
    TakeEvents();
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    for (const Case& c : {Case{"Damage points should be positive!", [&] { h.ApplyDamage(nullptr, 0); }},
                          Case{"Damage points should be positive!", [&] { h.ApplyDamage(nullptr, -2); }},
                          Case{"Heal points should be positive!", [&] { h.Heal(0); }},
                          Case{"Heal points should be positive!", [&] { h.Heal(-1); }},
                          Case{"Max points should be positive!", [&] { h.SetMaxPoints(0, true); }},
                          Case{"Max points should be positive!", [&] { h.SetMaxPoints(-4, false); }}}) {
        try {
            c.call();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error, expected " << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(h.CurrentPoints(), 6);
    EXPECT_EQ(h.MaxPoints(), 10);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(HealthTest, ANewMaximumRefillsOnlyWhenAsked) {
    HealthData data;
    data.maxPoints = 30;
    Health& plain = Make("Plain", 10);
    Health& shared = Make("Shared", 10, [&](Health& x) {
        x.isHealthDataMode = true;
        x._healthData = &data;
    });
    EXPECT_EQ(shared.CurrentPoints(), 30) << "health-data mode starts at the asset's maximum";
    plain.SetCurrentPoints(4);
    TakeEvents();
    plain.SetMaxPoints(20, false);
    EXPECT_EQ(plain.CurrentPoints(), 4);
    EXPECT_EQ(plain.MaxPoints(), 20);
    EXPECT_TRUE(TakeEvents().empty());
    plain.SetMaxPoints(20, true);
    EXPECT_EQ(plain.CurrentPoints(), 20);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Plain PointsChanged"});
    // This sets the component's own _maxPoints, while current points in this mode come from the
    // asset. The two maxima may differ: 20 and 30 here.
    shared.SetMaxPoints(20, true);
    EXPECT_EQ(shared._maxPoints, 20);
    EXPECT_EQ(shared.CurrentPoints(), 30) << "the refill takes the asset's maximum";
}

TEST_F(HealthTest, HealthDataModeWithoutAnAssetIsReportedWhereTheMaximumIsRead) {
    test::LogCapture log;
    // The missing asset is only logged when the object wakes, so Make still returns a usable
    // reference; reading the maximum later raises the error.
    Health& h = Make("Orphan", 10, [](Health& x) { x.isHealthDataMode = true; });
    EXPECT_TRUE(log.Contains("Health data is not attached!")) << "at creation";
    EXPECT_THROW(h.MaxPoints(), Error);
    EXPECT_THROW(h.SetMaxPoints(5, true), Error);
    // Kill needs the maximum as its damage amount, so the same error arises inside the delayed
    // call. It is logged there, and even a delay of 0 needs frames to run.
    HealthSugar::Kill(h.GetGameObject(), nullptr, 0, false);
    engine->RunFrames(2);
    EXPECT_TRUE(log.Contains("HealthSugar.Kill of 'Orphan' failed: Health data is not attached!"));
}

TEST_F(HealthTest, AMaximumOfZeroIsReportedAtCreation) {
    test::LogCapture log;
    // Make writes the field directly and so bypasses the check in SetMaxPoints; waking reports the
    // bad value instead.
    Make("Empty", 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Health on 'Empty': the maximum is 0.000000; it must be above 0, so the object starts dead");
}

TEST_F(HealthTest, ASecondLethalHitBeforeTheRemovalCopiesNoSecondDeathEffect) {
    GameObject& boom = Effect("Boom");
    Health& h = Make("Box", 10, [&](Health& x) { x._deathEffect = &boom; });
    // The object is only marked for removal and no frame runs in this test, so h stays valid for
    // the calls below.
    h.ApplyDamage(nullptr, 10);
    h.Heal(5);
    EXPECT_EQ(h.CurrentPoints(), 10) << "healing a dying object lifts its points again";
    TakeEvents();
    // Died is raised a second time, so subscribers must cope with repeats; only the death effect
    // is limited to one copy.
    h.ApplyDamage(nullptr, 10);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Box PointsChanged", "Box Died"}));
    EXPECT_EQ(Count("Boom"), 2) << "the template and one copy";
}

TEST_F(HealthTest, GrayFadeoutTurnsTheMeshesGrayThenShrinksAndRemovesTheCorpse) {
    RestartWithGameplaySettings(R"({"grayDeathColor": [0.4, 0.4, 0.4, 1], "grayDeathDuration": 0.5, "grayCorpseLifetime": 3})");
    const GameplaySettings& settings = GameplaySettings::InstanceOrDefaults(engine->ActiveScene());
    ASSERT_GT(settings.grayDeathDuration, 0);
    // The expected times below rely on the fade ending before the corpse's time is up.
    ASSERT_GT(settings.grayCorpseLifetime, settings.grayDeathDuration);
    GameObject& boom = Effect("Boom");
    Health& h = Make("Corpse", 10, [&](Health& x) {
        x._isGrayFadeout = true;
        x._deathEffect = &boom;
    });
    MeshRenderer& body = *h.GetGameObject().AddComponent<MeshRenderer>();
    MeshRenderer& limb = *scene().CreateObject("Limb", &h.GetTransform()).AddComponent<MeshRenderer>();
    // Both start red, so the gray check can only pass if the fade reached them.
    body.material.color = limb.material.color = Color{1, 0, 0, 1};
    const Ref<GameObject> corpse(&h.GetGameObject());
    const auto gray = [&](const Color& c) {
        const Color& g = settings.grayDeathColor;
        return std::abs(c.r - g.r) < 1e-4f && std::abs(c.g - g.g) < 1e-4f && std::abs(c.b - g.b) < 1e-4f &&
               std::abs(c.a - g.a) < 1e-4f;
    };
    TakeEvents();

    h.ApplyDamage(nullptr, 10);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Corpse PointsChanged", "Corpse Died"}));
    // The count of 1 is the template alone; in this mode the copy appears when the corpse is
    // removed.
    EXPECT_EQ(Count("Boom"), 1) << "no death effect before the removal";
    RunReal(settings.grayDeathDuration + 2 * kFrame);
    EXPECT_TRUE(gray(body.material.color));
    EXPECT_TRUE(gray(limb.material.color)) << "children fade too";

    // Slow motion does not keep the corpse: its time lies in real seconds.
    VeskTime::SetTimeScale(engine->Services(), 0.1f);
    // With the 0.5 s and 2 frames already run, this ends about 2 frames before the corpse's 3 s
    // are over, so it must still have its full scale.
    RunReal(settings.grayCorpseLifetime - settings.grayDeathDuration - 4 * kFrame);
    EXPECT_EQ(h.GetTransform().LocalScale(), glm::vec3(1.0f));
    // Back to normal speed before the shrinking, so its halfway point is the same in real and game
    // time.
    VeskTime::SetTimeScale(engine->Services(), 1.0f);
    // About 2 of these frames finish the lifetime; the rest ends a little past the middle of the
    // shrinking, where the scale lies between 0 and 1.
    RunReal(4 * kFrame + Health::kCorpseShrinkDuration / 2);
    ASSERT_TRUE(corpse);
    EXPECT_LT(h.GetTransform().LocalScale().x, 1.0f);
    EXPECT_GT(h.GetTransform().LocalScale().x, 0.0f);
    RunReal(Health::kCorpseShrinkDuration / 2 + 2 * kFrame);
    EXPECT_FALSE(corpse);
    EXPECT_EQ(Count("Boom"), 2);
}

TEST_F(HealthTest, KillGoesThroughTheHealthItFindsInRealTime) {
    struct Case {
        const char* what;
        bool healthOnParent, healthOnTarget, healthOnChild, checkHierarchy;
        const char* dies; // the object whose health dies; nullptr: none, the target is destroyed
    };
    // The target's own health comes first. Only without one, and with checkHierarchy set, is a
    // child's or parent's health used; otherwise the target is destroyed without a death.
    for (const Case& c : {Case{"own", false, true, false, false, "Target"},
                          Case{"own before the hierarchy", true, true, true, true, "Target"},
                          Case{"child, searched", false, false, true, true, "Child"},
                          Case{"parent, searched", true, false, false, true, "Parent"},
                          Case{"child, not searched", false, false, true, false, nullptr},
                          Case{"none", false, false, false, true, nullptr}}) {
        // Each row gets a new engine, so objects and pending calls of the previous row cannot
        // interfere.
        engine.reset();
        engine = test::MakeEngine();
        GameObject& killer = scene().CreateObject("Killer");
        GameObject& parent = c.healthOnParent ? Make("Parent", 10).GetGameObject() : scene().CreateObject("Parent");
        GameObject& target = c.healthOnTarget ? Make("Target", 10, {}, &parent).GetGameObject()
                                              : scene().CreateObject("Target", &parent.GetTransform());
        GameObject& child = c.healthOnChild ? Make("Child", 10, {}, &target).GetGameObject()
                                            : scene().CreateObject("Child", &target.GetTransform());
        // Handles become empty when their object is removed, so they can be tested after the kill.
        const std::map<std::string, Ref<GameObject>> objects{{"Parent", &parent}, {"Target", &target}, {"Child", &child}};
        // Drops the PointsChanged raised by waking the healths above.
        TakeEvents();

        // Game time runs at a tenth: a kill through a health comes after 1 real second, a
        // destruction after 1 second of game time, 10 real ones.
        VeskTime::SetTimeScale(engine->Services(), 0.1f);
        HealthSugar::Kill(target, &killer, 1.0f, c.checkHierarchy);
        // Stops 2 frames short of the delay; the 4 frames after it end 2 frames past it.
        RunReal(1.0 - 2 * kFrame);
        EXPECT_TRUE(TakeEvents().empty()) << c.what;
        RunReal(4 * kFrame);
        if (c.dies) {
            const std::string dies = c.dies;
            EXPECT_EQ(TakeEvents(), (std::vector<std::string>{dies + " PointsChanged", dies + " Died"})) << c.what;
            EXPECT_FALSE(objects.at(dies)) << c.what << ": its object is removed";
            // When the parent itself is the one that dies, it cannot be expected to survive.
            if (dies != "Parent") {
                EXPECT_TRUE(objects.at("Parent")) << c.what;
            }
            if (Health* dead = objects.at(dies) ? objects.at(dies)->GetComponent<Health>() : nullptr) {
                EXPECT_EQ(dead->LastAttacker(), &killer);
            }
        } else {
            EXPECT_TRUE(objects.at("Target")) << c.what << ": the destruction runs on game time";
            // About 10.03 real seconds in all, which at a tenth of the speed is just over 1 s of
            // game time.
            RunReal(9.0);
            EXPECT_FALSE(objects.at("Target")) << c.what;
            EXPECT_TRUE(objects.at("Parent")) << c.what;
            EXPECT_TRUE(TakeEvents().empty()) << c.what << ": no death without a found health";
        }
        VeskTime::SetTimeScale(engine->Services(), 1.0f);
    }
}

TEST_F(HealthTest, KillDamagesByTheMaximumSoAnOverhealedObjectSurvives) {
    GameObject& killer = scene().CreateObject("Killer");
    Health& h = Make("Tank", 10);
    h.Heal(4);
    ASSERT_EQ(h.CurrentPoints(), 14);
    // The damage equals the maximum of 10, so 14 points drop to 4 and the object lives.
    HealthSugar::KillSelf(h.GetGameObject(), 0, false);
    engine->RunFrames(2);
    EXPECT_EQ(h.CurrentPoints(), 4);
    EXPECT_EQ(h.LastAttacker(), &h.GetGameObject()) << "KillSelf: the target is its own killer";
    // The second 10 takes 4 down to -6. The list is never drained in this test, so the single Died
    // below covers both kills.
    HealthSugar::Kill(h.GetGameObject(), &killer, 0, false);
    engine->RunFrames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Tank Died"), 1);
}

} // namespace
} // namespace vesk
