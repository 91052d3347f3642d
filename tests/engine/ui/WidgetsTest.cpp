/*
 * Plays touches, wheel notches and key presses into buttons, lists, page views and sliders, then
 * checks what their listeners heard and where their inner containers came to rest. The fixture
 * constructors put the shared widgets into the scene; the tests send input in scene points and
 * read the result back. Listeners write into vectors and counters held by reference, so those must
 * live as long as input can still arrive. The expected positions are worked out by hand from the
 * sizes set here, so changing a size or a place means redoing the numbers that rest on it.
 */
#include <gtest/gtest.h>

#include "engine/event/EventKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "tests/ui/UiFixture.h"

using lark::Button;
using lark::Vec2;
using lark::Widget;
using Touch = lark::Widget::TouchEventType;

namespace {

class WidgetsTest : public meadow::testing::UiFixture {
  protected:
    WidgetsTest() {
        // The three looks share one size, so the sums about a button's edges hold whichever look
        // is shown.
        addFrame("btn.png", 100, 40);
        addFrame("btn_on.png", 100, 40);
        addFrame("btn_dis.png", 100, 40);
    }
    // A 100 x 40 button centred at `at`, recording what it hears.
    Button* makeButton(Vec2 at, std::vector<Touch>& heard, lark::Node* parent = nullptr) {
        Button* button = Button::create("btn.png", "btn_on.png", "btn_dis.png");
        button->setPosition(at);
        // The listener holds a reference to `heard`, not a copy, so the caller's vector must
        // outlive the button's last touch.
        button->addTouchEventListener([&heard](lark::Ref*, Touch type) { heard.push_back(type); });
        (parent ? parent : scene)->addChild(button);
        return button;
    }
};

TEST_F(WidgetsTest, ButtonReportsPressAndReleaseAndShowsItsLooks) {
    std::vector<Touch> heard;
    Button* button = makeButton(Vec2(200, 200), heard);

    // The button covers x 150..250 and y 180..220, so this point lies inside, near its top right
    // corner. The later tap at x 260 misses by 10 points and must add nothing to the two events.
    touchDown(Vec2(240, 210));
    EXPECT_EQ(button->getShownFrameName(), "btn_on.png");
    touchUp(Vec2(240, 210));
    EXPECT_EQ(button->getShownFrameName(), "btn.png");
    tap(Vec2(260, 200));  // just beyond the right edge

    EXPECT_EQ(heard, std::vector<Touch>({Touch::BEGAN, Touch::ENDED}));
}

// Leaving the button does not end the press: the move outside is still reported as MOVED, and only
// the place of the release decides between ENDED and CANCELED.
TEST_F(WidgetsTest, ReleaseAwayFromTheButtonCancels) {
    std::vector<Touch> heard;
    makeButton(Vec2(200, 200), heard);
    touchDown(Vec2(200, 200));
    touchMove(Vec2(400, 400));
    touchUp(Vec2(400, 400));
    EXPECT_EQ(heard, std::vector<Touch>({Touch::BEGAN, Touch::MOVED, Touch::CANCELED}));
}

TEST_F(WidgetsTest, DisabledOrHiddenButtonsHearNothing) {
    std::vector<Touch> heard;
    Button* disabled = makeButton(Vec2(200, 200), heard);
    disabled->setEnabled(false);
    EXPECT_EQ(disabled->getShownFrameName(), "btn_dis.png");
    // The button under this node is itself visible, so the test passes only if hiding a parent
    // also shuts out touches on its children.
    lark::Node* hiddenParent = lark::Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    makeButton(Vec2(200, 400), heard, hiddenParent);

    tap(Vec2(200, 200));
    tap(Vec2(200, 400));

    EXPECT_TRUE(heard.empty());
}

// A window of 300 x 200 at (100, 100) over five rows of 100, so the inner container is 500 high
// and its y runs from -300 (top rows shown) to 0 (bottom rows shown). With the list at its top,
// the button of row 0 is centred at scene point (250, 250): y is 100 - 300 + 400 + 50.
class ListViewTest : public WidgetsTest {
  protected:
    ListViewTest() {
        list = lark::ListView::create();
        list->setContentSize(lark::Size(300, 200));
        list->setPosition(Vec2(100, 100));
        scene->addChild(list);
        for (int i = 0; i < 5; ++i) {
            lark::Layout* row = lark::Layout::create();
            row->setContentSize(lark::Size(300, 100));
            rows.push_back(row);
            list->pushBackCustomItem(row);
        }
        // Jumping comes after the rows are in, since the top position depends on their total
        // height. The tests count on starting from -300.
        list->jumpToTop();
        rowButton = makeButton(Vec2(150, 50), heard, rows[0]);
    }
    lark::ListView* list = nullptr;
    std::vector<lark::Layout*> rows;
    std::vector<Touch> heard;
    Button* rowButton = nullptr;
};

TEST_F(ListViewTest, RowsStackFromTheTopAndTheFirstRowShowsFirst) {
    EXPECT_EQ(list->getInnerContainerSize().height, 500);
    // With y growing upwards, row i sits at 500 - 100 * (i + 1): 400 for the first row and 0 for
    // the last.
    EXPECT_EQ(rows[0]->getPosition(), Vec2(0, 400));
    EXPECT_EQ(rows[4]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(list->getInnerContainer()->getPositionY(), -300);  // top rows in the window
    tap(Vec2(250, 250));  // the button of the first row, at the top of the window
    EXPECT_EQ(heard, std::vector<Touch>({Touch::BEGAN, Touch::ENDED}));
}

TEST_F(ListViewTest, DragStartedOnARowScrollsAndCancelsItsPress) {
    std::vector<lark::ScrollView::EventType> events;
    list->addEventListener([&](lark::Ref*, lark::ScrollView::EventType e) { events.push_back(e); });
    // The press lands on the row's button, then the finger rises 100 points in two moves. The list
    // takes over the drag, so the button hears CANCELED and no MOVED, and the container goes from
    // -300 to -200.
    touchDown(Vec2(250, 250));
    touchMove(Vec2(250, 300));
    touchMove(Vec2(250, 350));
    touchUp(Vec2(250, 350));

    EXPECT_EQ(heard, std::vector<Touch>({Touch::BEGAN, Touch::CANCELED}));
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), -200);  // followed the finger
    // Stops the test here if nothing was heard, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), lark::ScrollView::EventType::SCROLLING);
}

TEST_F(ListViewTest, ScrollingStopsAtTheEndsAndRowsOutsideTheWindowCannotBeTouched) {
    // Starts on row 1, clear of the button. The finger travels 1850 points, which would carry the
    // container to 1550 if it were not held at 0.
    touchDown(Vec2(250, 150));
    touchMove(Vec2(250, 2000));
    touchUp(Vec2(250, 2000));
    EXPECT_EQ(list->getInnerContainer()->getPositionY(), 0);  // bottom rows shown
    heard.clear();
    // With the container at 0 the button is centred at y 100 + 400 + 50 = 550, while the window
    // ends at 300.
    tap(Vec2(250, 250 + 300));  // where the first row's button now is, above the window
    EXPECT_TRUE(heard.empty());
}

TEST_F(ListViewTest, TheWheelScrollsTheShownListUnderThePointerAsADragWould) {
    std::vector<lark::ScrollView::EventType> events;
    list->addEventListener([&](lark::Ref*, lark::ScrollView::EventType e) { events.push_back(e); });
    auto innerY = [this] { return list->getInnerContainer()->getPositionY(); };
    // Turned towards the player, the wheel shows the rows below.
    EXPECT_TRUE(lark::ScrollView::scrollUnder(scene, Vec2(250, 200), Vec2(0, -1)));
    EXPECT_FLOAT_EQ(innerY(), -300 + lark::ScrollView::WHEEL_STEP);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), lark::ScrollView::EventType::SCROLLING);
    EXPECT_FALSE(lark::ScrollView::scrollUnder(scene, Vec2(50, 50), Vec2(0, -1)))
        << "beside the list";
    EXPECT_FLOAT_EQ(innerY(), -300 + lark::ScrollView::WHEEL_STEP);
    // Three notches back from one step below the top would overshoot by two steps, so the
    // container must be held at -300 and the last event must tell of the top.
    lark::ScrollView::scrollUnder(scene, Vec2(250, 200), Vec2(0, 3));
    EXPECT_FLOAT_EQ(innerY(), -300) << "it stops at the first row";
    EXPECT_EQ(events.back(), lark::ScrollView::EventType::SCROLL_TO_TOP);
    list->setVisible(false);
    EXPECT_FALSE(lark::ScrollView::scrollUnder(scene, Vec2(250, 200), Vec2(0, -1)));
    EXPECT_FLOAT_EQ(innerY(), -300) << "a hidden list stays";
}

// Both lists cover the same rectangle, and the one added later lies on top. Its single row of 600
// gives a top position of 200 - 600 = -400, so the two containers can't be mistaken for each
// other.
TEST_F(ListViewTest, OfTwoListsUnderThePointerTheTopOneScrolls) {
    lark::ListView* over = lark::ListView::create();
    over->setContentSize(lark::Size(300, 200));
    over->setPosition(Vec2(100, 100));
    scene->addChild(over);
    lark::Layout* row = lark::Layout::create();
    row->setContentSize(lark::Size(300, 600));
    over->pushBackCustomItem(row);
    over->jumpToTop();
    lark::ScrollView::scrollUnder(scene, Vec2(250, 200), Vec2(0, -1));
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), -300);
    EXPECT_FLOAT_EQ(over->getInnerContainer()->getPositionY(), -400 + lark::ScrollView::WHEEL_STEP);
}

// Three pages in a view 500 wide, so page n rests with the inner container at x = -500 * n.
// `turns` counts page events, which tells a real turn from a swipe that springs back.
class PageViewTest : public meadow::testing::UiFixture {
  protected:
    PageViewTest() {
        pages = lark::PageView::create();
        pages->setContentSize(lark::Size(500, 400));
        pages->setCustomScrollThreshold(150);
        pages->addPageEventListener([this](lark::Ref*, lark::PageView::EventType) { ++turns; });
        scene->addChild(pages);
        for (int i = 0; i < 3; ++i) {
            lark::Layout* page = lark::Layout::create();
            pages->addPage(page);
        }
    }
    // Drags through the midpoint so that the view sees two moves, then lets the time of a turn
    // pass. Without that wait the container would be read while still moving.
    void swipe(float fromX, float toX) {
        touchDown(Vec2(fromX, 200));
        touchMove(Vec2((fromX + toX) / 2, 200));
        touchMove(Vec2(toX, 200));
        touchUp(Vec2(toX, 200));
        runSeconds(lark::PageView::TURN_SECONDS);
    }
    lark::PageView* pages = nullptr;
    int turns = 0;
};

TEST_F(PageViewTest, LongSwipeTurnsOnePageShortSwipeSpringsBack) {
    swipe(400, 200);  // 200 points: beyond the threshold
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_FLOAT_EQ(pages->getInnerContainer()->getPositionX(), -500);
    swipe(300, 200);  // 100 points: not enough
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_FLOAT_EQ(pages->getInnerContainer()->getPositionX(), -500);
    // Moving 300 points to the right goes back a page. Together with the first swipe that makes
    // two turns; the short swipe in between raised no event.
    swipe(100, 400);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
    EXPECT_EQ(turns, 2);
}

TEST_F(PageViewTest, EachNotchOfTheWheelTurnsOnePageUpToTheEnds) {
    // Pairs a notch with the page expected after it, starting from page 0. The third notch is at
    // the last page: it is still taken by the view but turns nothing, so five notches make four
    // turns. A negative y goes forward while a negative x goes back.
    const std::pair<Vec2, size_t> notches[] = {
        {Vec2(0, -1), 1}, {Vec2(0, -1), 2}, {Vec2(0, -1), 2}, {Vec2(0, 1), 1}, {Vec2(-1, 0), 0},
    };
    for (const auto& [notch, page] : notches) {
        EXPECT_TRUE(lark::ScrollView::scrollUnder(scene, Vec2(250, 200), notch));
        runSeconds(lark::PageView::TURN_SECONDS);
        EXPECT_EQ(pages->getCurrentPageIndex(), page) << notch.x << " " << notch.y;
    }
    EXPECT_FLOAT_EQ(pages->getInnerContainer()->getPositionX(), 0);
    EXPECT_EQ(turns, 4);
}

// Index 7 of three pages is held to 2, which puts the container at -2 * 500.
TEST_F(PageViewTest, ScrollToPageStopsAtTheLastPage) {
    pages->scrollToPage(7);
    runSeconds(lark::PageView::TURN_SECONDS);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
    EXPECT_FLOAT_EQ(pages->getInnerContainer()->getPositionX(), -1000);
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndReportsChanges) {
    addFrame("bar.png", 200, 20);
    addFrame("fill.png", 200, 20);
    addFrame("knob.png", 30, 30);
    lark::Slider* slider = lark::Slider::create("bar.png", "fill.png", "knob.png", "");
    slider->setPosition(Vec2(300, 300));  // spans x 200..400
    scene->addChild(slider);
    int changes = 0;
    slider->addEventListener([&](lark::Ref*, lark::Slider::EventType) { ++changes; });

    // The touch is 50 points into a bar of 200, hence 25 percent. The move to x 900 lies past the
    // right end and is held to 100, and the release adds no third change.
    touchDown(Vec2(250, 300));
    EXPECT_EQ(slider->getPercent(), 25);
    touchMove(Vec2(900, 300));
    touchUp(Vec2(900, 300));

    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes, 2);
    // Setting the value from code is held to the range as well, but the listener isn't told, so
    // the count stays at 2.
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_EQ(changes, 2);
}

}  // namespace

namespace {

// The button stands above the slider, so DOWN reaches the button first and the slider next. An
// arrow across moves the value by 10: from 10 it goes 20, 30, 20, 10, 0, and one more LEFT at 0
// neither calls the listener nor moves the focus away.
TEST_F(WidgetsTest, KeysFrameASliderAndMoveItAcrossButEnterNeverTapsIt) {
    addFrame("bar.png", 200, 20);
    addFrame("fill.png", 200, 20);
    addFrame("knob.png", 30, 30);
    std::vector<Touch> heard;
    Button* button = makeButton(Vec2(300, 500), heard);
    lark::Slider* slider = lark::Slider::create("bar.png", "fill.png", "knob.png", "");
    slider->setPosition(Vec2(300, 300));
    slider->setPercent(10);
    scene->addChild(slider);
    step();

    std::vector<int> told;
    slider->addEventListener(
        [&](lark::Ref*, lark::Slider::EventType) { told.push_back(slider->getPercent()); });
    lark::FocusNavigator* focus = director()->getFocusNavigator();
    focus->keyPressed(lark::KEY_CODE_DOWN);
    EXPECT_EQ(focus->getFocused(), button);
    focus->keyPressed(lark::KEY_CODE_DOWN);
    EXPECT_EQ(focus->getFocused(), slider);
    // A tap in the middle would set the slider to 50, so a value still at 10 shows that neither
    // key was turned into a tap.
    for (int key : {lark::KEY_CODE_ENTER, lark::KEY_CODE_SPACE}) {
        focus->keyPressed(key);
    }
    EXPECT_EQ(slider->getPercent(), 10) << "a tap in a slider's middle would move it";
    for (int key : {lark::KEY_CODE_RIGHT, lark::KEY_CODE_RIGHT, lark::KEY_CODE_LEFT,
                    lark::KEY_CODE_LEFT, lark::KEY_CODE_LEFT}) {
        focus->keyPressed(key);
    }
    EXPECT_EQ(told, (std::vector<int>{20, 30, 20, 10, 0})) << "the listener hears each step";
    focus->keyPressed(lark::KEY_CODE_LEFT);
    EXPECT_EQ(told.size(), 5u) << "at the end nothing changes";
    EXPECT_EQ(focus->getFocused(), slider) << "across keys stay on the slider";
    focus->keyPressed(lark::KEY_CODE_UP);
    EXPECT_EQ(focus->getFocused(), button);
    // The same key that left the slider alone does press a button, with the events of an ordinary
    // tap.
    focus->keyPressed(lark::KEY_CODE_ENTER);
    EXPECT_EQ(heard, (std::vector<Touch>{Touch::BEGAN, Touch::ENDED}));
}

}  // namespace
