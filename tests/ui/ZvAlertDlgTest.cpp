/*
 * Opens question, alert and waiting boxes over a running scene and checks what their callbacks,
 * panels and back key do. Most tests show a box, run a quarter second so that it is fully open,
 * tap or press back, and run again until it has closed. Answers collect in the fixture's results,
 * while openerBacks counts the back presses that got through to the listener of the page
 * underneath. That listener is switched off while a box holds it and on again afterwards.
 */
#include "ui/ZvAlertDlg.h"

#include <gtest/gtest.h>

#include "engine/event/EventListenerKeyboard.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvGameFonts.h"
#include "ui/ZvOverlayInput.h"

using lark::Vec2;

namespace {

class ZvAlertDlgTest : public meadow::testing::MenuFixture {
  protected:
    ZvAlertDlgTest() {
        opener = ZvOverlayInput::createBackKeyListener(scene, [this] { ++openerBacks; });
    }
    // Appends instead of overwriting, so an answer reported twice shows up as two entries.
    ZvAlertDlg::Callback recorder() {
        return [this](int result) { results.push_back(result); };
    }
    // The button of the dialog whose result is `tag`, where a finger finds it.
    Vec2 buttonAt(lark::Node* content, int tag) {
        // Relies on the menu being the first child of the content node; a dialog that adds
        // something before it breaks this lookup.
        lark::Node* menu = content->getChildren().front();
        for (lark::Node* item : menu->getChildren()) {
            if (item->getTag() == tag) {
                return centreOf(item);
            }
        }
        // This marks the test as failed but does not stop it, so a point still has to be returned.
        ADD_FAILURE() << "no button " << tag;
        return {};
    }
    // The content node sits two levels below its dialog. The cast is unchecked, so pass only nodes
    // returned by the show functions.
    ZvAlertDlg* dialogOf(lark::Node* content) {
        return static_cast<ZvAlertDlg*>(content->getParent()->getParent());
    }

    lark::EventListenerKeyboard* opener = nullptr;
    int openerBacks = 0;
    std::vector<int> results;
};

TEST_F(ZvAlertDlgTest, AnsweringAQuestionReportsOnceAfterTheDialogHasClosed) {
    lark::Node* content = ZvAlertDlg::showAskDlg("Quit?", scene, 10, recorder(), opener);
    runSeconds(0.25f);
    // Both positions are read while the dialog stands open, because the first tap already starts
    // closing it.
    Vec2 ok = buttonAt(content, 1);
    Vec2 close = buttonAt(content, 0);

    tap(ok);
    tap(close);  // during the closing animation: too late to change the answer
    EXPECT_TRUE(results.empty()) << "told only once it has closed";
    runSeconds(0.25f);

    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the dialog removed itself";
}

TEST_F(ZvAlertDlgTest, BackKeyAnswersNoAndOnlyTheDialogHearsIt) {
    ZvAlertDlg::showAskDlg("Quit?", scene, 10, recorder(), opener);
    runSeconds(0.25f);
    EXPECT_FALSE(opener->isEnabled());

    pressBack();
    runSeconds(0.25f);

    EXPECT_EQ(results, std::vector<int>({0}));
    EXPECT_EQ(openerBacks, 0);
    EXPECT_TRUE(opener->isEnabled()) << "the opener answers the back key again";
    // The first press went to the dialog alone, so this second one brings the opener's count to 1,
    // not 2.
    pressBack();
    EXPECT_EQ(openerBacks, 1);
}

TEST_F(ZvAlertDlgTest, TouchesNeverReachTheSceneBelow) {
    // At 640 by 1136, centred on (320, 568), the button lies under both taps below, so an empty
    // record means the dialog swallowed them.
    addFrame("under.png", 640, 1136);
    std::vector<lark::Widget::TouchEventType> heard;
    lark::Button* under = lark::Button::create("under.png");
    under->setPosition(Vec2(320, 568));
    under->addTouchEventListener(
        [&](lark::Ref*, lark::Widget::TouchEventType t) { heard.push_back(t); });
    scene->addChild(under, 0);
    ZvAlertDlg::showAlert("Hello", scene, 10, recorder(), nullptr);
    runSeconds(0.25f);

    tap(Vec2(20, 20));
    tap(Vec2(320, 900));

    EXPECT_TRUE(heard.empty());
}

TEST_F(ZvAlertDlgTest, SmallPanelsGrowToTheMinimumSide) {
    auto* dlg = dynamic_cast<ZvAlertDlg*>(
        dialogOf(ZvAlertDlg::showAlert("Hi", scene, 10, nullptr, nullptr)));
    ASSERT_NE(dlg, nullptr);
    // Each side is raised on its own: 200 becomes 240 and 100 becomes 240. The default alert, 520
    // by 280, is above the minimum both ways and keeps its size.
    dlg->initAlertDlg(200, 100, nullptr, nullptr);
    EXPECT_EQ(dlg->getPanel()->getContentSize(), lark::Size(240, 240));
    EXPECT_EQ(dialogOf(ZvAlertDlg::showAlert("Hi", scene, 10, nullptr, nullptr))
                  ->getPanel()
                  ->getContentSize(),
              lark::Size(520, 280));
}

TEST_F(ZvAlertDlgTest, ANewWaitingBoxReplacesTheOldOneAtOnce) {
    std::vector<int> first;
    auto* otherOpener = ZvOverlayInput::createBackKeyListener(scene, [] {});
    ZvAlertDlg::showWaittingDlg(
        "Wait", scene, 10, [&](int r) { first.push_back(r); }, otherOpener);
    ZvAlertDlg* old = ZvAlertDlg::getWaittingDlg();
    EXPECT_FALSE(otherOpener->isEnabled());

    // No frame runs between this call and the checks after it: the old box must report 0 and give
    // its opener back within the call, without a closing animation.
    ZvAlertDlg::showWaittingDlg("Wait more", scene, 10, recorder(), opener);

    EXPECT_EQ(first, std::vector<int>({0}));
    EXPECT_TRUE(otherOpener->isEnabled());
    EXPECT_NE(ZvAlertDlg::getWaittingDlg(), old);
    pressBack();  // a waiting box ignores the back key
    runSeconds(0.25f);
    EXPECT_TRUE(results.empty());

    // Hiding does animate, unlike replacing, so the result 0 is looked for only after the wait.
    ZvAlertDlg::hideWaittingDlg();
    runSeconds(0.25f);
    EXPECT_EQ(results, std::vector<int>({0}));
    EXPECT_EQ(ZvAlertDlg::getWaittingDlg(), nullptr);
    EXPECT_TRUE(opener->isEnabled());
}

TEST_F(ZvAlertDlgTest, TheMessageIsInkOnTheCreamPanel) {
    lark::Node* content = ZvAlertDlg::showAlert("Not enough coins", scene, 10, nullptr, nullptr);
    const lark::LabelBMFont* message = nullptr;
    for (lark::Node* child : content->getChildren()) {
        if (auto* label = dynamic_cast<lark::LabelBMFont*>(child)) {
            message = label;
        }
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Not enough coins");
    EXPECT_EQ(message->getColor(), ZvGameFonts::INK_COLOR);
    // Comparing with INK_COLOR alone would still pass if that constant were itself white.
    EXPECT_NE(message->getColor(), lark::Color3B::WHITE);
}

}  // namespace
