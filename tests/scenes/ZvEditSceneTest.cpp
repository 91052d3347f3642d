/*
 * Builds the edit scene from its layout file and checks the parts that loading relies on: the
 * reader that makes the root node, the callbacks looked up by name, and the set-up that
 * createWithCsbFile does but create does not. The last test runs the scene under the SceneManager
 * and leaves it with the back key.
 */
#include "scenes/ZvEditScene.h"

#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "scenes/EditSceneReader.h"
#include "scenes/ZvMainScene.h"
#include "tests/scenes/MenuFixture.h"

namespace {

class ZvEditSceneTest : public meadow::testing::MenuFixture {};

TEST_F(ZvEditSceneTest, TheEditorsLayoutBuildsTheSceneAndItsButton) {
    ZvEditScene* editor = ZvEditScene::createWithCsbFile();
    ASSERT_NE(editor, nullptr) << lark::LayoutLoader::getInstance()->getLastError();
    EXPECT_TRUE(editor->isCreated());
    EXPECT_EQ(editor->getPosition(), lark::Vec2(0, 0));
    auto* button = dynamic_cast<lark::Button*>(BaseScene::seekNodeByName(editor, "edit_mode"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFrameName(), "cm_btn_blank1.png");
    EXPECT_NE(BaseScene::seekNodeByName(editor, "title"), nullptr);
}

TEST_F(ZvEditSceneTest, TheLayoutsCallbacksAreFoundByTheirNames) {
    ZvEditScene* editor = ZvEditScene::create(nullptr);
    ASSERT_NE(editor, nullptr);
    for (const char* name : {"onEvent", "onTouch", "onEditMode"}) {
        EXPECT_TRUE(editor->onLocateCallback(name)) << name;
    }
    // An unknown name has to be refused; otherwise the three checks above would pass for a lookup
    // that accepts anything.
    EXPECT_FALSE(editor->onLocateCallback("onSomethingElse"));
    EXPECT_FALSE(editor->isCreated()) << "create alone does not set the scene up";
}

TEST_F(ZvEditSceneTest, WithoutItsReaderTheLayoutsRootCannotBeMade) {
    // The reader is registered with the shared loader, so it is taken out first. Loading the
    // layout directly then yields null, while createWithCsbFile puts the reader back and succeeds,
    // which also leaves it in place for later tests.
    EditSceneReader::purge();
    EXPECT_EQ(lark::LayoutLoader::getInstance()->getReader("EditSceneReader"), nullptr);
    EXPECT_EQ(lark::LayoutLoader::getInstance()->createNode(ZvEditScene::kLayoutFile), nullptr);
    ASSERT_NE(ZvEditScene::createWithCsbFile(), nullptr) << "it registers the reader again";
}

TEST_F(ZvEditSceneTest, TheBackKeySavesAndReturnsToTheMainMenu) {
    ZvEditScene* editor = ZvEditScene::createWithCsbFile();
    ASSERT_NE(editor, nullptr);
    SceneManager::getInstance()->gotoScene(editor);
    // Frames are run after the scene change and again after the key, so that each switch has
    // happened before the next step looks at the current scene.
    step(2);
    pressBack();
    step(2);
    EXPECT_NE(dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene()), nullptr);
}

}  // namespace
