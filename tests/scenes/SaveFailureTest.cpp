// Every checkpoint that cannot write the save tells the player; none carries on as if saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "data/StringTable.h"
#include "data/ZvToastBoard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/text/LabelBMFont.h"
#include "scenes/StageOverResultInfo.h"
#include "scenes/ZvInventoryScene.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvStageOverScene.h"
#include "scenes/ZvStoreScene.h"
#include "tests/scenes/MenuFixture.h"

namespace {

// The texts of the toasts shown on `parent`.
std::vector<std::string> toastTexts(const lark::Node* parent) {
    std::vector<std::string> texts;
    // A std::function, not auto, because the lambda calls itself. It walks the tree depth first
    // and takes a label's text before the texts of the label's own children.
    std::function<void(const lark::Node*)> collect = [&](const lark::Node* node) {
        for (const lark::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<const lark::LabelBMFont*>(child)) {
                texts.push_back(label->getString());
            }
            collect(child);
        }
    };
    // Only the subtrees of direct children at TOAST_Z are searched, so the page's other labels
    // stay out of the result. The toast node's own text is not read, just the labels below it.
    for (const lark::Node* child : parent->getChildren()) {
        if (child->getLocalZOrder() == ZvToastBoard::TOAST_Z) {
            collect(child);
        }
    }
    return texts;
}

class SaveFailureTest : public meadow::testing::MenuFixture {
  protected:
    // With the folder gone the next save has nowhere to write. A test that wants saving to work
    // again has to create saveDir anew.
    void loseTheSaveFolder() { std::filesystem::remove_all(saveDir); }
    // Exactly one text, so a comparison with it fails when no toast is shown and also when the
    // same toast is shown twice.
    static std::vector<std::string> told() {
        return {StringTable::getInstance()->getRC("rs_txt_save_failed")};
    }
};

TEST_F(SaveFailureTest, AQuitThatCannotSaveTellsThePlayerAndTheQuestionStays) {
    SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
    step();
    auto* menu = dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene());
    ASSERT_NE(menu, nullptr);
    loseTheSaveFolder();
    menu->onQuitConfirm(1);
    step();
    EXPECT_FALSE(director()->isEnded()) << "the game does not end with its progress unsaved";
    EXPECT_EQ(toastTexts(menu), told());
    EXPECT_FALSE(menu->getKeyListener()->isEnabled()) << "the question is asked again";

    // The same answer with the folder back ends the game, which shows that the failed write alone
    // had held it open.
    std::filesystem::create_directories(saveDir);
    menu->onQuitConfirm(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(SaveFailureTest, EveryOtherCheckpointTellsThePlayer) {
    struct Case {
        const char* name;
        std::function<lark::Node*(lark::Scene*)> checkpoint;  // returns where the toast belongs
    };
    const Case cases[] = {
        {"closing the bag",
         [](lark::Scene* on) -> lark::Node* {
             ZvInventoryScene* bag = ZvInventoryScene::createSceneLayer(nullptr);
             on->addChild(bag, 98);
             bag->showUpPage(nullptr);
             bag->closePage();
             return on;
         }},
        {"closing the store",
         [](lark::Scene* on) -> lark::Node* {
             ZvStoreScene* store = ZvStoreScene::createSceneLayer(nullptr);
             on->addChild(store, 99);
             store->showStorePage(nullptr);
             store->closeStorePage();
             return on;
         }},
        {"the stage result",
         [](lark::Scene* on) -> lark::Node* {
             ZvStageOverScene* result = ZvStageOverScene::create();
             on->addChild(result, 999);
             result->showStageOverScene(StageOverResultInfo{}, nullptr);
             return result;
         }},
    };
    loseTheSaveFolder();
    for (const Case& c : cases) {
        // The checkpoint returns the node that should carry the toast: the scene for the bag and
        // the store, whose pages are closing, and the result page itself for the stage result.
        lark::Node* where = c.checkpoint(scene);
        step();
        EXPECT_EQ(toastTexts(where), told()) << c.name;
        // Loops over a copy of the child list, since removing a child changes the list itself. The
        // toast has to go because the bag and the store share one parent: a toast left from the
        // first would make two texts in the second.
        for (lark::Node* child : std::vector<lark::Node*>(where->getChildren())) {
            if (child->getLocalZOrder() == ZvToastBoard::TOAST_Z) {
                child->removeFromParentAndCleanup(true);
            }
        }
        runSeconds(0.5f);
    }
}

}  // namespace
