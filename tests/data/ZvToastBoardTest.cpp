#include "data/ZvToastBoard.h"

#include <gtest/gtest.h>

#include "data/ZvPropsItemInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/RunningScene.h"

namespace {

TEST(ToastBoard, TakesTheLowestFreeRowAndATenthTakesNone) {
    ZvToastBoard board;
    lark::Node* parent = lark::Node::create();
    std::vector<lark::Node*> boxes;
    for (int i = 0; i < 10; ++i) {
        boxes.push_back(board.showText("hello", parent, 1.0f));
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(boxes[i]->getTag(), i);
        EXPECT_EQ(boxes[i]->getLocalZOrder(), ZvToastBoard::TOAST_Z);
    }
    EXPECT_GT(boxes[9]->getPosition().y, boxes[8]->getPosition().y);
    board.finish(boxes[9]);  // above the rows: frees none
    for (int row = 0; row < ZvToastBoard::ROWS; ++row) {
        EXPECT_TRUE(board.isRowBusy(row));
    }
    board.finish(boxes[3]);
    EXPECT_FALSE(board.isRowBusy(3));
    EXPECT_EQ(boxes[3]->getParent(), nullptr);
    EXPECT_EQ(board.showText("again", parent, 1.0f)->getTag(), 3);
}

TEST(ToastBoard, AnItemToastLaysItsPiecesInARow) {
    ZvToastBoard board;
    lark::Node* parent = lark::Node::create();
    ZvPropsItemInfo* item = ZvPropsItemInfo::create();
    item->name = "Bomb";
    lark::Node* box = board.showItem(*item, 3, LANGUAGE_ENGLISH, "Got", parent, 1.0f);
    ASSERT_EQ(box->getChildren().size(), 3u);
    float lastX = -1.0f;
    for (lark::Node* piece : box->getChildren()) {
        EXPECT_GT(piece->getPosition().x, lastX);
        EXPECT_FLOAT_EQ(piece->getPosition().y, 30.0f);
        lastX = piece->getPosition().x;
    }
    EXPECT_FLOAT_EQ(box->getChildren()[1]->getScale(), 0.6f);
}

}  // namespace

namespace {

TEST(ToastBoard, AToastFadesInHoldsFadesOutAndFreesItsRow) {
    lark::Scene* scene = startEmptyScene();
    lark::Director* director = lark::Director::getInstance();
    ZvToastBoard board;
    lark::Node* box = board.showText("hello", scene, 0.5f);
    box->retain();
    EXPECT_EQ(box->getOpacity(), 0);
    for (int frame = 0; frame < 30; ++frame) {  // past the 0.2 s fade in
        director->stepFrame();
    }
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_TRUE(board.isRowBusy(0));
    for (int frame = 0; frame < 66; ++frame) {  // the hold and the 0.5 s fade out
        director->stepFrame();
    }
    EXPECT_FALSE(board.isRowBusy(0));
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
    director->reset();
}

}  // namespace
