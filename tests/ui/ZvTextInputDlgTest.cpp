/*
 * Drives the name dialog by touch, by keys and by typed text, and checks which text it hands over.
 * The fixture opens it with the old name "Robin" and waits until it is up. Tapping the box or
 * pressing Enter on it attaches the keyboard, typed text then goes through the event dispatcher,
 * and OK passes the field's text to the callback. Closing only hides the dialog, so the tests go
 * on using the same pointer afterwards.
 */
#include "ui/ZvTextInputDlg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/scenes/MenuFixture.h"
#include "ui/ZvOverlayInput.h"

using lark::Vec2;

namespace {

class ZvTextInputDlgTest : public meadow::testing::MenuFixture {
  protected:
    ZvTextInputDlgTest() {
        opener = ZvOverlayInput::createBackKeyListener(scene, [this] { ++openerBacks; });
        dlg = ZvTextInputDlg::showTextInputer(
            "Your name", scene, 99, [this](const std::string& t) { given.push_back(t); }, opener);
        dlg->setDefaultText("Robin");
        // The opening animation has to finish first, or the positions read by the tests could
        // still change.
        runSeconds(0.3f);
    }
    // The middle of the input box lies 10 points below the origin of the panel layer.
    Vec2 boxCentre() const { return dlg->getPanelLayer()->convertToWorldSpace(Vec2(0, -10)); }
    void type(const std::string& text) { events()->dispatchText(text); }

    lark::EventListenerKeyboard* opener = nullptr;
    int openerBacks = 0;
    ZvTextInputDlg* dlg = nullptr;
    std::vector<std::string> given;
};

TEST_F(ZvTextInputDlgTest, TheFirstTapClearsTheOldNameAndEightCharactersAreKept) {
    tap(boxCentre());
    ASSERT_TRUE(dlg->getTextField()->isAttachedWithIME());
    EXPECT_EQ(dlg->getTextField()->getString(), "");
    for (char c : std::string("ABCDEFGHI")) {
        type(std::string(1, c));
    }
    EXPECT_EQ(dlg->getTextField()->getString(), "ABCDEFGH") << "a ninth character is refused";
    // The line break only ends typing; it is not added to the text, as the name handed over below
    // shows.
    type("\n");
    EXPECT_FALSE(dlg->getTextField()->isAttachedWithIME()) << "a line break closes the keyboard";
    tap(centreOf(dlg->getOkButton()));
    runSeconds(0.3f);
    EXPECT_EQ(given, std::vector<std::string>({"ABCDEFGH"}));
    EXPECT_FALSE(dlg->isVisible());
}

// A player on a keyboard alone: the arrows frame the box, Enter opens it for typing, and after
// the line break the arrows reach OK.
TEST_F(ZvTextInputDlgTest, TheKeysAloneOpenTheBoxTypeAndConfirm) {
    lark::FocusNavigator* focus = lark::Director::getInstance()->getFocusNavigator();
    // Steps the focus towards the target along the larger of the two distances: a target 30 to the
    // left and 100 below gets a down key. With nothing focused it presses up. Six steps are the
    // limit, so a focus that is stuck fails the test instead of looping forever.
    auto walkTo = [focus](lark::Node* target) {
        for (int i = 0; i < 6 && focus->getFocused() != target; ++i) {
            lark::Node* from = focus->getFocused();
            const Vec2 d = from ? centreOf(target) - centreOf(from) : Vec2(0, 1);
            focus->keyPressed(std::fabs(d.x) > std::fabs(d.y)
                                  ? (d.x < 0 ? lark::KEY_CODE_LEFT : lark::KEY_CODE_RIGHT)
                                  : (d.y < 0 ? lark::KEY_CODE_DOWN : lark::KEY_CODE_UP));
        }
        return focus->getFocused() == target;
    };
    focus->keyPressed(lark::KEY_CODE_RIGHT);
    EXPECT_EQ(focus->getFocused(), dlg->getOkButton()) << "the first step frames OK";
    focus->keyPressed(lark::KEY_CODE_UP);
    ASSERT_EQ(focus->getFocused(), dlg->getInputBox()) << "the box is above the buttons";
    focus->keyPressed(lark::KEY_CODE_ENTER);
    ASSERT_TRUE(dlg->getTextField()->isAttachedWithIME());
    type("Tuck");
    type("\n");
    // Walks from wherever typing left the focus, so the test does not depend on that place.
    ASSERT_TRUE(walkTo(dlg->getOkButton()));
    focus->keyPressed(lark::KEY_CODE_ENTER);
    runSeconds(0.3f);
    EXPECT_EQ(given, std::vector<std::string>({"Tuck"}));
    EXPECT_EQ(openerBacks, 0);
}

TEST_F(ZvTextInputDlgTest, ADragDoesNotOpenTheKeyboardAndATapOutsideClosesIt) {
    touchDown(boxCentre());
    // Moving 40 points turns the touch into a drag even though it began on the box. The old name
    // stays too, since only a real tap clears it.
    touchMove(boxCentre() + Vec2(40, 0));
    touchUp(boxCentre() + Vec2(40, 0));
    EXPECT_FALSE(dlg->getTextField()->isAttachedWithIME());
    EXPECT_EQ(dlg->getTextField()->getString(), "Robin");

    tap(boxCentre() + Vec2(0, 40));  // just above the box still counts
    EXPECT_TRUE(dlg->getTextField()->isAttachedWithIME());
    tap(Vec2(320, 100));
    EXPECT_FALSE(dlg->getTextField()->isAttachedWithIME());
}

TEST_F(ZvTextInputDlgTest, ATouchTakenAwayIsNoTap) {
    touchDown(boxCentre());
    // The finger has not moved, so the only difference from a tap is the cancelled ending.
    touchCancel(boxCentre());
    EXPECT_FALSE(dlg->getTextField()->isAttachedWithIME());
    EXPECT_EQ(dlg->getTextField()->getString(), "Robin");
}

TEST_F(ZvTextInputDlgTest, OkWithAnEmptyFieldHandsOverAnEmptyText) {
    // This tap clears "Robin", and OK is then pressed with the keyboard still attached. One empty
    // text must arrive, which is not the same as no answer.
    tap(boxCentre());
    tap(centreOf(dlg->getOkButton()));
    runSeconds(0.3f);
    EXPECT_EQ(given, std::vector<std::string>({""}));
}

TEST_F(ZvTextInputDlgTest, BackClosesWithoutAnAnswerAndTheHiddenDialogStaysQuiet) {
    EXPECT_FALSE(opener->isEnabled());
    pressBack();
    runSeconds(0.3f);
    // The back key gives no answer at all here, unlike the question dialog, which reports 0.
    EXPECT_TRUE(given.empty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(opener->isEnabled());
    // With the opener off, the next back press would switch it on again if the hidden dialog were
    // still listening.
    opener->setEnabled(false);  // as another page would while it is up
    pressBack();
    runSeconds(0.3f);
    EXPECT_FALSE(opener->isEnabled()) << "a hidden dialog never wakes the opener";
}

}  // namespace
