/*
 * Checks the board that shows short messages in a fixed number of rows. Showing a toast takes a
 * free row, records the row number as the box's tag and adds the box to the given parent;
 * finishing it, letting its actions run out or losing the parent frees the row again. Some tests
 * only call the board, while the timed ones need a running scene and step the director frame by
 * frame. The last one measures how long texts fit the box.
 */
#include "data/ZvToastBoard.h"

#include <gtest/gtest.h>

#include "data/ZvPropsItemInfo.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "tests/support/RunningScene.h"

namespace {

std::vector<lark::Node*> pieces(lark::Node* box) {
    return box->getChildren();
}

TEST(ToastBoard, TakesTheLowestFreeRowAndATenthReplacesTheOldest) {
    ZvToastBoard board;
    lark::Node* parent = lark::Node::create();
    std::vector<lark::Node*> boxes;
    for (int i = 0; i < ZvToastBoard::ROWS; ++i) {
        boxes.push_back(board.showText("hello", parent, 1.0f));
        // Keeps the box alive after the board detaches it, since the checks below still read its
        // parent. The loop at the end of the test gives these references back.
        boxes.back()->retain();
    }
    for (int i = 0; i < ZvToastBoard::ROWS; ++i) {
        EXPECT_EQ(boxes[i]->getTag(), i);
        EXPECT_EQ(boxes[i]->getLocalZOrder(), ZvToastBoard::TOAST_Z);
        EXPECT_TRUE(board.isRowBusy(i));
    }
    // Higher row numbers sit higher on the screen, so the lowest free row is also the lowest
    // place.
    EXPECT_GT(boxes[8]->getPosition().y, boxes[7]->getPosition().y);
    // All rows busy: each new toast ends the oldest and takes its place, never one spot for all.
    lark::Node* tenth = board.showText("tenth", parent, 1.0f);
    lark::Node* eleventh = board.showText("eleventh", parent, 1.0f);
    // The tenth toast evicts boxes[0] and takes row 0, the eleventh evicts boxes[1] and takes row
    // 1. The parent therefore still has exactly ROWS children.
    EXPECT_EQ(tenth->getTag(), 0);
    EXPECT_EQ(eleventh->getTag(), 1);
    EXPECT_NE(tenth->getPosition(), eleventh->getPosition());
    EXPECT_EQ(boxes[0]->getParent(), nullptr);
    EXPECT_EQ(boxes[1]->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), size_t(ZvToastBoard::ROWS));

    board.finish(boxes[3]);
    EXPECT_FALSE(board.isRowBusy(3));
    EXPECT_EQ(boxes[3]->getParent(), nullptr);
    // A row belongs to the box now in it, not to whichever box once had it. Without that
    // distinction, ending boxes[0] a second time would free the row under the tenth toast.
    board.finish(boxes[0]);  // ended already: the row of the tenth stays busy
    EXPECT_TRUE(board.isRowBusy(0));
    EXPECT_EQ(board.showText("again", parent, 1.0f)->getTag(), 3);
    for (lark::Node* box : boxes) {
        box->release();
    }
}

TEST(ToastBoard, AnItemToastLaysItsPiecesInARow) {
    ZvToastBoard board;
    lark::Node* parent = lark::Node::create();
    ZvPropsItemInfo* item = ZvPropsItemInfo::create();
    item->name = "Bomb";
    lark::Node* box = board.showItem(*item, 3, LANGUAGE_ENGLISH, "Got", parent, 1.0f);
    ASSERT_EQ(pieces(box).size(), 3u);
    // Starting at -1 lets the first piece sit at x 0; after that each piece must lie strictly to
    // the right of the one before.
    float lastX = -1.0f;
    for (lark::Node* piece : pieces(box)) {
        EXPECT_GT(piece->getPosition().x, lastX);
        EXPECT_FLOAT_EQ(piece->getPosition().y, 30.0f);
        lastX = piece->getPosition().x;
    }
    EXPECT_FLOAT_EQ(pieces(box)[1]->getScale(), 0.6f);
}

}  // namespace

namespace {

TEST(ToastBoard, AToastFadesInHoldsFadesOutAndFreesItsRow) {
    lark::Scene* scene = startEmptyScene();
    lark::Director* director = lark::Director::getInstance();
    ZvToastBoard board;
    lark::Node* box = board.showText("hello", scene, 0.5f);
    // The box leaves its parent when it ends, and its parent pointer is still read after that.
    box->retain();
    EXPECT_EQ(box->getOpacity(), 0);
    for (int frame = 0; frame < 30; ++frame) {  // past the 0.2 s fade in
        director->stepFrame();
    }
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_TRUE(board.isRowBusy(0));
    // Fade in, hold and fade out take 0.2 + 0.5 + 0.5 = 1.2 s, or 72 frames. The 30 frames above
    // end within the hold, and 96 in total leave some slack.
    for (int frame = 0; frame < 66; ++frame) {  // the hold and the 0.5 s fade out
        director->stepFrame();
    }
    EXPECT_FALSE(board.isRowBusy(0));
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
    // The director is shared by the whole test program, so the scene is not left running for the
    // next test.
    director->reset();
}

// A toast whose parent goes away before it ends (a page closed, or the scene left, while it
// shows) frees its row.
TEST(ToastBoard, ARowIsFreedWhenTheToastsParentGoesAwayEarly) {
    lark::Director* director = lark::Director::getInstance();
    ZvToastBoard board;
    // Two ways for the parent to go: removed from a scene that keeps running, or left behind with
    // its scene.
    for (bool sceneLeft : {false, true}) {
        SCOPED_TRACE(sceneLeft ? "scene left" : "page closed");
        lark::Scene* scene = startEmptyScene();
        lark::Node* page = lark::Node::create();
        scene->addChild(page);
        board.showText("bought", page, 2.0f);
        board.showText("bought again", page, 2.0f);
        director->stepFrame();
        EXPECT_TRUE(board.isRowBusy(0));
        EXPECT_TRUE(board.isRowBusy(1));
        if (sceneLeft) {
            director->replaceScene(lark::Scene::create());
            // The scene change is given one frame before the check, while removing the page must
            // free both rows at once.
            director->stepFrame();
        } else {
            page->removeFromParent();
        }
        EXPECT_FALSE(board.isRowBusy(0));
        EXPECT_FALSE(board.isRowBusy(1));
        lark::Node* next = board.showText("next", lark::Node::create(), 1.0f);
        EXPECT_EQ(next->getTag(), 0) << "the freed row is taken again";
        board.finish(next);
    }
    director->reset();
}

// Texts wider than the screen are wrapped and shrunk into the box, not cut at both edges.
TEST(ToastBoard, ALongTextFitsInsideTheBox) {
    lark::FileUtils* files = lark::FileUtils::getInstance();
    // The assets root is global state, so it is saved here and put back at the end. Real assets
    // are needed because the widths come from the font.
    const std::string oldRoot = files->getAssetsRoot();
    files->setAssetsRoot(MEADOW_ASSETS_DIR);
    ZvToastBoard board;
    lark::Node* parent = lark::Node::create();
    for (const char* text : {"Saved.", "Cannot reach the leaderboard. Please try again later.",
                             "The save file could not be written: your progress since the last "
                             "save is kept in memory only."}) {
        SCOPED_TRACE(text);
        lark::Node* box = board.showText(text, parent, 1.0f);
        auto* label = dynamic_cast<lark::LabelBMFont*>(pieces(box).at(0));
        ASSERT_NE(label, nullptr);
        // A width above zero shows that the font was really loaded; without it the upper limits
        // below would pass for an empty label.
        EXPECT_GT(label->getContentSize().width, 0.0f);
        EXPECT_LE(label->getTextWidth() * label->getScale(), ZvToastBoard::CONTENT_WIDTH + 0.5f);
        EXPECT_LE(label->getContentSize().height * label->getScale(), ZvToastBoard::BOX_HEIGHT);
        // Shrinking must make room for all lines. Fitting by dropping lines would satisfy the two
        // size checks but fail here.
        EXPECT_EQ(label->getShownLineCount(), label->getLineCount()) << "nothing is left out";
    }
    files->setAssetsRoot(oldRoot);
}

}  // namespace
