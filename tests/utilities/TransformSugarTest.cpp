/*
 * Checks the helpers that list and clear a transform's children. The fixture gives every test an
 * engine with one Root object, and Child hangs new objects under it. Clearing is observed in two
 * ways: Refs that turn empty, and a probe component that logs its destroy hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "tests/support/LayerTypes.h"
#include "tests/support/TestSupport.h"
#include "utilities/TransformSugar.h"

namespace vesk {
namespace {

// Records its destroy hook.
struct DestroyProbe : Component {
    // Borrowed from the test and must outlive the probe; null means nothing is recorded.
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        if (log) log->push_back(Name());
    }
};

class TransformSugarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterTypesThroughUtilities();
        engine = test::MakeEngine();
        root = &engine->ActiveScene().CreateObject("Root").GetTransform();
    }
    Transform& Child(const std::string& name) { return engine->ActiveScene().CreateObject(name, root).GetTransform(); }
    std::unique_ptr<Engine> engine;
    Transform* root = nullptr;
};

TEST_F(TransformSugarTest, ChildListIsACopyInSiblingOrderAndLastChildMayBeMissing) {
    EXPECT_EQ(TransformSugar::GetLastChild(*root), nullptr);
    Transform& a = Child("A");
    Transform& b = Child("B");
    // Moves B ahead of A, so sibling order differs from creation order and the list shows which
    // one is used.
    b.SetSiblingIndex(0);
    std::vector<Transform*> children = TransformSugar::GetChildTransforms(*root);
    EXPECT_EQ(children, (std::vector<Transform*>{&b, &a}));
    EXPECT_EQ(TransformSugar::GetLastChild(*root), &a);
    Child("C");
    EXPECT_EQ(children.size(), 2u) << "a new list, not a view";
}

TEST_F(TransformSugarTest, ClearChildrenDestroysEveryChildTreeAtOnce) {
    std::vector<std::string> destroyed;
    Transform& a = Child("A");
    Transform& b = Child("B");
    GameObject& grandchild = engine->ActiveScene().CreateObject("Grandchild", &b);
    // B gets no probe and so never appears in the log; its end is checked through refB.
    for (GameObject* o : {&a.GetGameObject(), &grandchild}) o->AddComponent<DestroyProbe>()->log = &destroyed;
    Ref<GameObject> refB(&b.GetGameObject());
    Ref<GameObject> refGrandchild(&grandchild);

    TransformSugar::ClearChildren(*root);
    EXPECT_EQ(root->ChildCount(), 0) << "gone before the frame ends";
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refGrandchild);
    // A comes before the grandchild because the first child's tree is destroyed before the
    // second's.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "Grandchild"}));
    EXPECT_NE(engine->ActiveScene().Find("Root"), nullptr);
    TransformSugar::ClearChildren(*root); // nothing left: no effect
    EXPECT_EQ(destroyed.size(), 2u);
}

} // namespace
} // namespace vesk
