/*
 * Checks three controls: the money box, the scroll cursor and the combo box. The money texts are
 * tested as plain functions, the rest on a running scene. Coin changes are made in the game data
 * and reach the money box as frames run; combo box choices come back through the delegate, which
 * is the fixture itself. The host bridge is shared by the whole program, so tests that install a
 * desktop host set it back to null at their end.
 */
#include <gtest/gtest.h>

#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvDesktopHost.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvCtlComboBox.h"
#include "ui/ZvCtlMoneyBox.h"
#include "ui/ZvCtlScrollCursor.h"

using lark::Vec2;

namespace {

// Amounts up to 1000000 are written in full. Above that the thousands are shown with '?', and
// above a thousand million the millions with '@'. The rest is cut off, not rounded: 999999999
// gives "999999?". In changes ':' stands for plus and ';' for minus; all four signs follow '9' in
// ASCII.
TEST(ZvCtlMoneyBoxText, BalancesAndChangesUseTheDigitPictureSigns) {
    const std::pair<int, const char*> balances[] = {
        {0, "0"},
        {1000000, "1000000"},
        {1000001, "1000?"},
        {999999999, "999999?"},
        {1000000001, "1000@"},
    };
    for (const auto& [money, shown] : balances) {
        EXPECT_EQ(ZvCtlMoneyBox::formatMoney(money), shown) << money;
    }
    EXPECT_EQ(ZvCtlMoneyBox::formatDelta(12), ":12");
    EXPECT_EQ(ZvCtlMoneyBox::formatDelta(-50), ";50");
    // The smallest 32-bit value has no positive counterpart in 32 bits, so its digits cannot come
    // from simply negating an int.
    EXPECT_EQ(ZvCtlMoneyBox::formatDelta(INT32_MIN), ";2147483648");
}

class ZvCtlMoneyBoxTest : public meadow::testing::MenuFixture {
  protected:
    ZvCtlMoneyBoxTest() {
        // The balance is set before the box exists, so each test starts with 100 shown and no
        // change waiting to float.
        datas()->setMoney(MyInt(100));
        box = ZvCtlMoneyBox::create();
        scene->addChild(box);
        step();
    }
    // The floating figures now on the box (drawn above everything else in it).
    std::vector<std::string> figures() const {
        std::vector<std::string> texts;
        for (lark::Node* child : box->getChildren()) {
            // Order 9 is the only mark of a floating figure. The unchecked cast below needs every
            // child at that order to be a LabelAtlas.
            if (child->getLocalZOrder() == 9) {
                texts.push_back(static_cast<lark::LabelAtlas*>(child)->getString());
            }
        }
        return texts;
    }
    ZvCtlMoneyBox* box = nullptr;
};

TEST_F(ZvCtlMoneyBoxTest, ChangesWithinOneSecondFloatAsOneFigure) {
    EXPECT_EQ(box->getMoneyLabel()->getString(), "100");
    datas()->addMoney(-80);
    datas()->addMoney(30);
    // -80 and +30 add up to -50, hence one figure ";50" and a balance of 100 - 50 = 50. runSeconds
    // rounds up and adds a frame, so the full second has passed.
    runSeconds(1.0f);
    EXPECT_EQ(figures(), std::vector<std::string>({";50"}));
    EXPECT_EQ(box->getMoneyLabel()->getString(), "50");
    runSeconds(2.0f);
    EXPECT_TRUE(figures().empty()) << "a figure goes away once it has faded";
    datas()->addMoney(12);
    runSeconds(1.0f);
    EXPECT_EQ(figures(), std::vector<std::string>({":12"}));
}

TEST_F(ZvCtlMoneyBoxTest, ForcedRefreshWithoutChangeShowsNoFigure) {
    // The forced refresh finds 100 both before and after; a difference of zero must not float as a
    // figure.
    box->updateCurMoney(true);
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(box->getShownMoney(), 100);
}

TEST_F(ZvCtlMoneyBoxTest, PlusShowsOnlyWhereCoinsAreSold) {
    auto* listener = lark::EventListenerKeyboard::create();
    // With this host the request to show the plus is refused as a whole: the button stays hidden
    // and the listener is not kept either.
    ZvDesktopHost::install(false);
    box->setAddBtnVisible(true, listener);
    EXPECT_FALSE(box->getAddItem()->isVisible());
    EXPECT_EQ(box->getStoreListener(), nullptr);

    ZvDesktopHost::install(true);
    box->setAddBtnVisible(true, listener);
    EXPECT_TRUE(box->getAddItem()->isVisible());
    EXPECT_EQ(box->getStoreListener(), listener);
    box->setAddBtnVisible(false, listener);
    EXPECT_FALSE(box->getAddItem()->isVisible());
    // A host left installed would carry over into whichever test runs next, and shuffled runs
    // change which one that is.
    lark::HostBridge::getInstance().setHost(nullptr);
}

TEST_F(ZvCtlMoneyBoxTest, PlusOpensWhatItsPageSaysWithThePagesListener) {
    auto* listener = lark::EventListenerKeyboard::create();
    ZvDesktopHost::install(true);
    box->setAddBtnVisible(true, listener);
    box->btnAddCallback(nullptr);  // told nothing yet: nothing opens

    std::vector<lark::EventListenerKeyboard*> opened;
    // The function must receive the same listener that setAddBtnVisible was given, so the page it
    // opens can take over that page's back key.
    box->setOpenCoinsPage([&opened](lark::EventListenerKeyboard* l) { opened.push_back(l); });
    box->btnAddCallback(nullptr);
    EXPECT_EQ(opened, std::vector<lark::EventListenerKeyboard*>({listener}));
    lark::HostBridge::getInstance().setHost(nullptr);
}

class ZvCtlScrollCursorTest : public meadow::testing::MenuFixture {};

TEST_F(ZvCtlScrollCursorTest, ThumbShowsTheVisiblePartOfTheList) {
    // The thumb is to the track as the page is to the content: 560 * 560 / 5600 = 56. Its centre
    // moves (560 - 56) / 2 = 252 either way from the middle, with 100 percent at the top and 0 at
    // the bottom. At the minimum thickness of 16 the travel is (560 - 16) / 2 = 272.
    struct Case {
        float bar, page, content, percent;
        float thumbHeight, thumbY;
    };
    const Case cases[] = {
        {560, 520, 260, 0, 560, 0},      // content shorter than the page: a full thumb
        {560, 560, 5600, 100, 56, 252},  // at the top
        {560, 560, 5600, 0, 56, -252},   // at the bottom
        {560, 560, 5600, 50, 56, 0},
        {560, 10, 100000, 100, 16, 272},  // never thinner than 16 points
        {560, 560, 5600, 150, 56, 252},   // beyond the ends is the end
        {560, 560, 5600, -10, 56, -252},
        {4, 10, 10, 0, 16, 0},  // the track is at least 16 points long
    };
    for (const Case& c : cases) {
        ZvCtlScrollCursor* cursor = ZvCtlScrollCursor::create(c.bar, c.page, c.content);
        cursor->setCurPercent(c.percent);
        EXPECT_FLOAT_EQ(cursor->getThumbSize().height, c.thumbHeight) << c.content;
        EXPECT_FLOAT_EQ(cursor->getThumb()->getPositionY(), c.thumbY)
            << c.content << " at " << c.percent;
        // Content shorter than the page counts as at least one page long, which keeps the thumb
        // from outgrowing its track.
        EXPECT_GE(cursor->getListContentSize(), c.page);
    }
}

class ZvCtlComboBoxTest : public meadow::testing::MenuFixture, public ZvCtlComboBoxDelegate {
  protected:
    ZvCtlComboBoxTest() {
        box = ZvCtlComboBox::create(200);
        box->setDelegate(this);
        box->setPosition(Vec2(320, 800));
        scene->addChild(box);
    }
    void comboBoxSeledValChanged(ZvCtlComboBox* sender) override {
        // The value is read back from the sender, so the box must have stored the new choice
        // before it tells its delegate.
        changes.push_back(sender->getSeledValue());
    }
    // Options are numbered in the order they were added, not by their values.
    lark::Node* option(size_t k) { return box->getOptionMenu()->getChildren().at(k); }
    void pressArrow() { tap(centreOf(box->getBoxItem())); }

    ZvCtlComboBox* box = nullptr;
    std::vector<int> changes;
};

TEST_F(ZvCtlComboBoxTest, RebuildingSelectsValueZeroOrKeepsTheLabel) {
    box->addComboItem(3, "three");
    box->addComboItem(0, "zero");
    // Value 0 is chosen although it was added second: the rebuild goes by value, not by position.
    box->updateDorpDownList();
    EXPECT_EQ(box->getSeledValue(), 0);
    EXPECT_EQ(box->getValueLabel()->getString(), "zero");

    box->clearComboItems();
    box->addComboItem(5, "five");
    box->updateDorpDownList();
    // The selected value is 0 here even though no such option exists, so value and label can
    // disagree until something is chosen.
    EXPECT_EQ(box->getSeledValue(), 0);
    EXPECT_EQ(box->getValueLabel()->getString(), "zero") << "no option 0: the label stays";
    box->setSeledValue(5);
    EXPECT_EQ(box->getValueLabel()->getString(), "five");
    EXPECT_TRUE(changes.empty()) << "selecting in code tells nobody";
}

TEST_F(ZvCtlComboBoxTest, TwoOptionsMakeA96PointList) {
    box->addComboItem(0, "free");
    box->addComboItem(1, "exp");
    box->updateDorpDownList();
    float height = box->getDropList()->getContentSize().height;
    EXPECT_FLOAT_EQ(height, 96);
    // Positions count up from the bottom, so subtracting from the height gives the distance from
    // the top. The options are 38 apart with 29 left at each end: 29 + 38 + 29 = 96.
    EXPECT_FLOAT_EQ(height - option(0)->getPositionY(), 29);
    EXPECT_FLOAT_EQ(height - option(1)->getPositionY(), 67);
}

TEST_F(ZvCtlComboBoxTest, ChoosingFromTheUnrolledListTellsTheDelegate) {
    box->addComboItem(0, "free");
    box->addComboItem(1, "exp");
    box->updateDorpDownList();
    pressArrow();
    // The list unrolls by growing its vertical scale, so an option is at its final place only once
    // the scale has reached 1.
    runSeconds(0.2f);
    ASSERT_TRUE(box->getDropList()->isVisible());
    EXPECT_FLOAT_EQ(box->getDropList()->getScaleY(), 1.0f);

    tap(centreOf(option(1)));
    runSeconds(0.2f);

    EXPECT_EQ(changes, std::vector<int>({1}));
    EXPECT_EQ(box->getValueLabel()->getString(), "exp");
    EXPECT_FALSE(box->getDropList()->isVisible());
}

TEST_F(ZvCtlComboBoxTest, ATapAnywhereOnTheBoxUnrollsTheList) {
    box->addComboItem(0, "Free Shoot");
    box->addComboItem(1, "Experience");
    box->updateDorpDownList();
    const Vec2 centre = box->convertToWorldSpace(Vec2::ZERO);
    const float half = box->getComboBoxWidth() * 0.5f;
    // The box's origin is its middle, so the ends lie half a width to either side; the left spot
    // is moved 4 points inwards to stay on the box.
    const std::pair<const char*, Vec2> spots[] = {
        {"the chosen text", box->getValueLabel()->convertToWorldSpace(Vec2::ZERO) +
                                Vec2(box->getValueLabel()->getContentSize().width * 0.5f, 0)},
        {"the box's left end", centre + Vec2(-half + 4, 0)},
        {"the box's middle", centre},
        {"the arrow", centre + Vec2(half, 0)},
    };
    for (const auto& [where, at] : spots) {
        tap(at);
        runSeconds(0.2f);
        EXPECT_TRUE(box->getDropList()->isVisible()) << where;
        // The second tap also leaves the list closed again, which the next spot depends on.
        tap(at);
        runSeconds(0.2f);
        EXPECT_FALSE(box->getDropList()->isVisible()) << where << ", pressed again";
    }
    // A full box height above the middle is outside, since the box reaches only half its height
    // up.
    tap(centre + Vec2(0, ZvCtlComboBox::BOX_HEIGHT));
    runSeconds(0.2f);
    EXPECT_FALSE(box->getDropList()->isVisible()) << "above the box";
    EXPECT_TRUE(changes.empty());
}

TEST_F(ZvCtlComboBoxTest, ASecondPressTurnsTheRollingAround) {
    box->addComboItem(0, "free");
    box->updateDorpDownList();
    pressArrow();
    step(3);
    // Pressed after just three frames, without waiting for the list to unroll. It must roll all
    // the way back to scale 0 and be hidden, not stop halfway.
    pressArrow();
    runSeconds(0.2f);
    EXPECT_FALSE(box->getDropList()->isVisible());
    EXPECT_FLOAT_EQ(box->getDropList()->getScaleY(), 0.0f);
}

}  // namespace
