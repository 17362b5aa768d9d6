/*
 * Checks the uncached lookups of SmartScript on a small tree: where each form searches, in what
 * order, and when a missing result raises. The singular forms return one component or null and
 * raise if null is not allowed. The plural forms return a list, and an empty list is a valid
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/SmartScript.h"
#include "platform/scene/Scene.h"
#include "tests/core/ErrorText.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"

namespace vesk::smartscript_test {

struct Searcher : SmartScript {};
struct Part : Component {};

class SmartScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughCore();
        engine = test::MakeEngine();
        // Builds the chain Parent, Obj, Child with Other standing apart, so a search upward,
        // downward and across the scene each has a different set of objects to find.
        parent = &scene().CreateObject("Parent");
        self = &scene().CreateObject("Obj", &parent->GetTransform());
        child = &scene().CreateObject("Child", &self->GetTransform());
        other = &scene().CreateObject("Other");
        searcher = self->AddComponent<Searcher>();
    }
    Scene& scene() { return engine->ActiveScene(); }

    std::unique_ptr<Engine> engine;
    GameObject *parent, *self, *child, *other;
    Searcher* searcher;
};

TEST_F(SmartScriptTest, SingularFormsRaiseWithTheFullClassNameOnlyWhenNotAllowedNull) {
    // Wraps the four singular forms in one signature, so the same two checks run on each of them
    // and SCOPED_TRACE names the one that failed.
    const std::vector<std::pair<const char*, std::function<Part*(bool)>>> forms = {
        {"Get", [&](bool n) { return searcher->Get<Part>(n); }},
        {"ChildrenGet", [&](bool n) { return searcher->ChildrenGet<Part>(n); }},
        {"ParentGet", [&](bool n) { return searcher->ParentGet<Part>(n); }},
        {"Find", [&](bool n) { return searcher->Find<Part>(n); }},
    };
    for (const auto& [name, lookup] : forms) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lookup(true), nullptr);
        // The text carries the class name with its namespaces and the name of the searching
        // object, so moving Part to another namespace changes it.
        EXPECT_EQ(test::ErrorText([&] { lookup(false); }), "Single NOT found vesk::smartscript_test::Part for Obj!");
    }
    EXPECT_EQ(searcher->Get<Part>(), nullptr) << "canBeNull defaults to true";
}

TEST_F(SmartScriptTest, EachFormLooksOnlyWhereItShould) {
    Part* onParent = parent->AddComponent<Part>();
    Part* onChild = child->AddComponent<Part>();
    Part* onOther = other->AddComponent<Part>();
    EXPECT_EQ(searcher->Get<Part>(), nullptr);
    EXPECT_EQ(searcher->ChildrenGet<Part>(), onChild);
    EXPECT_EQ(searcher->ParentGet<Part>(), onParent);
    EXPECT_EQ(searcher->Gets<Part>().size(), 0u);
    EXPECT_EQ(searcher->ChildrenGets<Part>(), std::vector<Part*>{onChild});
    EXPECT_EQ(searcher->ParentGets<Part>(), std::vector<Part*>{onParent});
    // Parent, Child and Other were created in this order and got their Parts in this order too, so
    // the test does not tell which of the two decides.
    EXPECT_EQ(searcher->Finds<Part>(), (std::vector<Part*>{onParent, onChild, onOther}));

    Part* own = self->AddComponent<Part>();
    EXPECT_EQ(searcher->ChildrenGet<Part>(), own) << "the object itself comes first";
    EXPECT_EQ(searcher->ParentGet<Part>(), own);

    // Switching off Parent also hides Obj and Child below it. With Other off as well, none of the
    // four Parts is left to find.
    parent->SetActive(false);
    other->SetActive(false);
    EXPECT_EQ(searcher->Find<Part>(), nullptr) << "inactive objects are not searched";
}

TEST_F(SmartScriptTest, PluralFormsReturnEmptyArraysWithoutRaising) {
    // False would make a singular form raise here; for a list it changes nothing.
    EXPECT_TRUE(searcher->Gets<Part>(false).empty());
    EXPECT_TRUE(searcher->ChildrenGets<Part>(false).empty());
    EXPECT_TRUE(searcher->ParentGets<Part>(false).empty());
    EXPECT_TRUE(searcher->Finds<Part>(false).empty());
}

TEST_F(SmartScriptTest, ManyRaisesOnlyForAMissingArray) {
    // The optional separates a missing array from an empty one: nullopt raises unless null is
    // allowed, while an empty vector passes even with false.
    EXPECT_EQ(test::ErrorText([&] { lookup::Many<Part>(std::nullopt, false, *self); }),
              "Many NOT found vesk::smartscript_test::Part for Obj!");
    EXPECT_TRUE(lookup::Many<Part>(std::nullopt, true, *self).empty());
    EXPECT_TRUE(lookup::Many<Part>(std::vector<Part*>{}, false, *self).empty());
}

} // namespace vesk::smartscript_test
