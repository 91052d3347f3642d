/*
 * Checks how BaseScene creates a scene and searches a node tree. A small scene whose init succeeds
 * only with data drives both outcomes of createManaged(), and a hand-built tree with repeated tags
 * and names shows which of several matches the searches return.
 */
#include "app/BaseScene.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"

namespace {

class FailingScene : public BaseScene {
  public:
    bool initWithData(void* data) override { return data != nullptr; }
    void onCreate(void* data) override { createdWith = data; }
    // Records the pointer onCreate() received, so the test can tell that it ran and with which
    // data.
    void* createdWith = nullptr;

  private:
    // Lets createManaged() reach the private constructor.
    friend class BaseScene;
    FailingScene() = default;
};

TEST(BaseScene, CreationRunsInitThenOnCreateAndFailsToNull) {
    lark::Director::getInstance()->reset();
    EXPECT_EQ(BaseScene::createManaged<FailingScene>(nullptr), nullptr);
    int datum = 0;
    FailingScene* scene = BaseScene::createManaged<FailingScene>(&datum);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->createdWith, &datum);
    EXPECT_EQ(scene->getPosition(), lark::Vec2::ZERO);
    EXPECT_TRUE(lark::AutoreleasePool::getInstance().contains(scene));
    lark::AutoreleasePool::getInstance().clear();
}

TEST(BaseScene, SeekFindsTheFirstMatchInPreOrder) {
    // root(1) -> a(2) -> a1(3), a2(5 "x") ; b(3 "x") -> b1(5)
    lark::Node* root = lark::Node::create();
    lark::Node* a = lark::Node::create();
    lark::Node* a1 = lark::Node::create();
    lark::Node* a2 = lark::Node::create();
    lark::Node* b = lark::Node::create();
    lark::Node* b1 = lark::Node::create();
    root->setTag(1);
    root->addChild(a, 0, 2);
    root->addChild(b, 0, 3);
    // Tags 3 and 5 and the name "x" each occur once below a and once at or below b, so a
    // depth-first walk answers from a's branch; a level-by-level one would return b for tag 3.
    a->addChild(a1, 0, 3);
    a->addChild(a2, 0, 5);
    b->addChild(b1, 0, 5);
    a2->setName("x");
    b->setName("x");

    EXPECT_EQ(BaseScene::seekNodeByTag(root, 1), root);
    EXPECT_EQ(BaseScene::seekNodeByTag(root, 3), a1) << "a child of an earlier sibling first";
    EXPECT_EQ(BaseScene::seekNodeByTag(root, 5), a2);
    EXPECT_EQ(BaseScene::seekNodeByTag(b, 5), b1);
    EXPECT_EQ(BaseScene::seekNodeByTag(root, 9), nullptr);
    EXPECT_EQ(BaseScene::seekNodeByTag(nullptr, 1), nullptr);
    EXPECT_EQ(BaseScene::seekNodeByName(root, "x"), a2);
    EXPECT_EQ(BaseScene::seekNodeByName(root, "X"), nullptr);
    EXPECT_EQ(BaseScene::seekNodeByName(nullptr, "x"), nullptr);
}

}  // namespace
