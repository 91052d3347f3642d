/*
 * Shows the online leaderboard as a page with period tabs, a board selector, a scrolling list of
 * ranks and a footer for paging. showScene starts a chain in which each answer triggers the next
 * step: the total experience is submitted, then, for flag 1, the score handed in, and last the
 * board is queried and drawn. Tabs, selector and paging buttons change period, currentBoard or
 * page and then query again. All three kinds of request go through guarded, which lets only the
 * latest one answer and turns a long silence into a network error. The rows of an answer are
 * copied to rankItems, from which the list is rebuilt.
 */
#include "net/ZvLeaderboard.h"

#include <algorithm>
#include <cstdint>

#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "data/ZvSafeFormat.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "ui/ZvAlertDlg.h"
#include "ui/ZvCtlComboBox.h"
#include "ui/ZvCtlScrollCursor.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"

namespace {
const char* const SHEET = "tpLeaderboard.plist";
// armGiveUp schedules under this key and guarded unschedules by it, so both must use the same one.
const char* const GIVE_UP_TIMER = "leaderboard.giveup";
const lark::Size PAGE_SIZE(610, 790);
constexpr float PAGER_MARGIN = 6.0f;
constexpr float PAGER_HEIGHT = 36.0f;
const lark::Size ROW_SIZE(490, 50);
const lark::Color3B OWN_ROW_COLOR{199, 99, 99};

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}
std::string text(const char* key) {
    return StringTable::getInstance()->getRC(key);
}
// Scales a figure centred on its column down to `room` when it is wider (ranks of a huge board,
// scores of ten digits); returns the width it is shown at.
float shownWidthWithin(lark::Node* figure, float room) {
    float width = figure->getContentSize().width;
    // A room of zero or less leaves the figure at full size, because the scale would otherwise be
    // zero or negative. A figure 200 wide in a room of 150 gets the scale 0.75 and counts as 150.
    if (width > room && room > 0) {
        figure->setScale(room / width);
        return room;
    }
    return width;
}
}  // namespace

ZvLeaderboard* ZvLeaderboard::createSceneLayer(void* param) {
    return createManaged<ZvLeaderboard>(param);
}

// Turns a selector value, as added in onCreate, into a board: 1 is the experience board, and every
// other value falls back to free mode.
int ZvLeaderboard::getLeaderBoardID(int value) {
    return value == 1 ? BOARD_EXPERIENCE : BOARD_FREE_MODE;
}

int ZvLeaderboard::pageCountFor(int ranked) {
    if (ranked <= 0) {
        return 0;
    }
    // Rounds up, so a part-filled last page counts: at 30 ranks to a page, 60 ranked give 89 / 30
    // = 2 pages and 61 give 90 / 30 = 3. The sum is taken in 64 bits because adding to a count
    // near the int limit would overflow.
    return int((std::int64_t(ranked) + RANKS_PER_PAGE - 1) / RANKS_PER_PAGE);
}

ZvLeaderboard::~ZvLeaderboard() = default;

// Wraps an answer handler so that it runs only while its request is still the latest. Each call
// raises the shared serial: if request 5 is waiting when request 6 is made, the answer to 5 finds
// 6 and is dropped. Calling this therefore also abandons whatever was pending, even before the new
// request has been sent.
template <typename Handler>
auto ZvLeaderboard::guarded(Handler handler) {
    unsigned serial = ++*requestSerial;
    // The lambda holds the serial weakly, so it does not keep the counter alive, and it tests the
    // counter before it touches the page through its raw pointer.
    std::weak_ptr<unsigned> watch = requestSerial;
    armGiveUp();
    return [this, watch, serial, handler](auto&&... args) {
        std::shared_ptr<unsigned> current = watch.lock();
        if (!current || *current != serial) {
            return;  // the page has closed, or stopped waiting for this answer
        }
        // Must come before the handler, which may start the next request and arm the timer again
        // under the same key; unscheduling afterwards would remove the new timer.
        unschedule(GIVE_UP_TIMER);
        handler(args...);
    };
}

// A player id of 0 stands for a player still to be registered. That takes a request of its own, so
// the wait grows by that request's time-out of 20 seconds.
void ZvLeaderboard::armGiveUp() {
    const bool registers = ZvGameDatas::getInstance()->getNetPlayerID() == 0;
    const float seconds = GIVE_UP_SECONDS + (registers ? GameNetHelper::REQUEST_TIMEOUT : 0.0f);
    scheduleOnce([this](float) { onGaveUp(); }, seconds, GIVE_UP_TIMER);
}

// An answer the service sent without its envelope never reaches the page; rather than leave
// the player behind a waiting box for good, the page treats it as a network error.
void ZvLeaderboard::onGaveUp() {
    // Makes the pending request stale first, so an answer arriving after this cannot redraw the
    // page or carry on the chain of submissions.
    ++*requestSerial;
    onQueryLeaderBoardCallback(GameNetHelper::RESULT_NO_ANSWER, RankListInfo());
}

void ZvLeaderboard::onCreate(void* param) {
    if (param) {
        defaultPage = *static_cast<long*>(param);
    }
    // The sheet has to be loaded before the build steps below, which create sprites by frame name.
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    lark::Size win = lark::Director::getInstance()->getWinSize();
    buildPageFrame(PAGE_SIZE, lark::Vec2(win.width * 0.5f, PAGE_SIZE.height * 0.5f + 120),
                   "txt_lb_leaderboard.png", [this](lark::Ref* s) { menuBtnCloseCallback(s); });
    buildTabs();
    boardCombo = ZvCtlComboBox::create(200);
    boardCombo->setDelegate(this);
    boardCombo->setPosition(
        lark::Vec2(-PAGE_SIZE.width * 0.5f + 150, PAGE_SIZE.height * 0.5f - 90));
    boardCombo->addComboItem(0, text("rs_txt_lb_freemode").c_str());
    boardCombo->addComboItem(1, text("rs_txt_lb_exp").c_str());
    boardCombo->updateDorpDownList();
    pageNode->addChild(boardCombo, 9);
    // The list area comes before the footer, which takes its height from the clipping window, and
    // before initLeaderBoardPages, which fills listContainer.
    buildListArea();
    buildFooter();
    currentBoard = BOARD_FREE_MODE;
    initLeaderBoardPages();
    setVisible(false);
}

void ZvLeaderboard::buildTabs() {
    lark::Sprite* bar = lark::Sprite::createWithSpriteFrameName("lb_tabbar_bg.png");
    bar->setPosition(lark::Vec2(PAGE_SIZE.width * 0.5f - 180, PAGE_SIZE.height * 0.5f - 90));
    pageNode->addChild(bar, 1);
    const lark::Size& size = bar->getContentSize();
    lark::Menu* menu = lark::Menu::create();
    // The menu sits at the middle of the bar, so the x given for each tab is an offset from the
    // bar's centre.
    menu->setPosition(lark::Vec2(size.width * 0.5f, size.height * 0.5f));
    bar->addChild(menu);
    auto tab = [menu](const char* normal, const char* on, float x, const char* caption,
                      std::function<void(lark::Ref*)> handler) {
        lark::MenuItemSprite* item =
            ZvDialogFrame::createItem(normal, on, normal, std::move(handler));
        item->setPosition(lark::Vec2(x, 0));
        lark::Sprite* words = lark::Sprite::createWithSpriteFrameName(caption);
        const lark::Size& itemSize = item->getContentSize();
        words->setPosition(lark::Vec2(itemSize.width * 0.5f, itemSize.height * 0.5f));
        item->addChild(words, 2);
        menu->addChild(item);
        return item;
    };
    dayTab = tab("lb_tabbtn_left.png", "lb_tabbtn_left_on.png", -64, "txt_lb_24h.png",
                 [this](lark::Ref* s) { menuBtnRecentCallback(s); });
    historyTab = tab("lb_tabbtn_right.png", "lb_tabbtn_right_on.png", 62, "txt_lb_history.png",
                     [this](lark::Ref* s) { menuBtnHistoryCallback(s); });
}

void ZvLeaderboard::buildListArea() {
    clipping = addListWindow(listSize,
                             lark::Vec2(-listSize.width * 0.5f - 12, -listSize.height * 0.5f - 20));
    listContainer = lark::Node::create();
    clipping->addChild(listContainer);

    // The captions use the same column offsets as the figures in makeRankRow, counted from the
    // window's left edge. Moving a column therefore moves its caption and its figures together.
    headerOrigin = clipping->getPosition() + lark::Vec2(0, listSize.height + 20);
    const std::pair<const char*, float> captions[] = {{"txt_lb_op_rank.png", rankColumn},
                                                      {"txt_lb_op_name.png", nameColumn},
                                                      {"txt_lb_op_points.png", pointsColumn}};
    for (const auto& [frame, x] : captions) {
        lark::Sprite* caption = lark::Sprite::createWithSpriteFrameName(frame);
        caption->setPosition(headerOrigin + lark::Vec2(x, 0));
        pageNode->addChild(caption, 3);
    }

    // An empty board says so; otherwise it looks the same as one that failed to load.
    emptyNote = ZvGameFonts::createLabel(text("rs_txt_lb_empty"), 0, lark::TextHAlignment::Center);
    emptyNote->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    emptyNote->setPosition(clipping->getPosition() +
                           lark::Vec2(listSize.width * 0.5f, listSize.height * 0.5f));
    // Keeps the note inside the list window and no taller than one row, however long the text is
    // in the current language.
    emptyNote->shrinkToFit(listSize.width, ROW_SIZE.height);
    emptyNote->setVisible(false);
    pageNode->addChild(emptyNote, 3);

    // The three equal heights are only a start; updateScrollCursorView sets the real content
    // height once rows are there.
    scrollCursor = ZvCtlScrollCursor::create(listSize.height, listSize.height, listSize.height);
    scrollCursor->setPosition(
        lark::Vec2(listSize.width * 0.5f + 7, clipping->getPositionY() + listSize.height * 0.5f));
    pageNode->addChild(scrollCursor, 2);
}

// Builds the footer hidden; updatePagerInfos shows it when the list has rows. The rank label is a
// child of its caption, so placing the caption moves both.
void ZvLeaderboard::buildFooter() {
    footer = lark::Node::create();
    footer->setPosition(lark::Vec2(0, clipping->getPositionY() - 50));
    footer->setVisible(false);
    pageNode->addChild(footer, 3);
    yourRankCaption = lark::Sprite::createWithSpriteFrameName("txt_lb_yourrank.png");
    // Anchored at its left end because updatePagerInfos centres caption and number as a pair by
    // computing where that end goes.
    yourRankCaption->setAnchorPoint(lark::Vec2(0, 0.5f));
    footer->addChild(yourRankCaption);
    yourRankLabel = ZvGameFonts::createNumberLabel(";");
    yourRankLabel->setAnchorPoint(lark::Vec2::ZERO);
    yourRankLabel->setPosition(
        lark::Vec2(yourRankCaption->getContentSize().width + rankLabelGap, 0));
    yourRankCaption->addChild(yourRankLabel);
    pageTextLabel = ZvGameFonts::createLabel("", 0, lark::TextHAlignment::Center);
    pageTextLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    pageTextLabel->setPosition(lark::Vec2(0, -20));
    footer->addChild(pageTextLabel);
    prevItem = ZvDialogFrame::createItem("lb_btn_prev.png", "lb_btn_prev_on.png", "",
                                         [this](lark::Ref* s) { menuBtnPagePrevCallback(s); });
    prevItem->setPosition(lark::Vec2(-PAGE_SIZE.width * 0.5f + 70, 0));
    nextItem = ZvDialogFrame::createItem("lb_btn_next.png", "lb_btn_next_on.png", "",
                                         [this](lark::Ref* s) { menuBtnPageNextCallback(s); });
    nextItem->setPosition(lark::Vec2(PAGE_SIZE.width * 0.5f - 70, 0));
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    menu->addChild(prevItem);
    menu->addChild(nextItem);
    footer->addChild(menu);
}

void ZvLeaderboard::initLeaderBoardPages() {
    // Emptying the container first means that a repeated call replaces the list instead of laying
    // a second one over it.
    listContainer->removeAllChildren();
    listView = addListView(
        listContainer, listSize, lark::Vec2::ZERO, [this](lark::Ref* sender, int event) {
            selectedItemEventScrollView(sender, lark::ScrollView::EventType(event));
        });
}

// ---- opening, submitting and querying -----------------------------------------------------

void ZvLeaderboard::showScene(int flag, int boardId, int score,
                              lark::EventListenerKeyboard* opener) {
    // Flag 1 does two things: it adds the submission of this score to the chain, and it makes the
    // first successful query jump to the player's own page.
    submitFlag = flag;
    boardToSubmit = boardId;
    scoreToSubmit = score;
    // A board id of zero or less keeps the board chosen last. A board other than free mode selects
    // entry 1 of the selector.
    if (boardId > 0) {
        currentBoard = boardId;
        boardCombo->setSeledValue(boardId == BOARD_FREE_MODE ? 0 : 1);
    }
    openPage(opener);
    closing = false;
    submitExpScore();
}

// The box is taken down in onQueryLeaderBoardCallback, not after each submission, so it covers the
// whole chain up to the query's answer or the give-up.
void ZvLeaderboard::showWaiting() {
    ZvAlertDlg::showWaittingDlg(text("rs_txt_waitting"), this, 9999, nullptr, getOwnKeyListener());
}

void ZvLeaderboard::submitExpScore() {
    showWaiting();
    int totalExp = ZvGameDatas::getInstance()->getStaticTotalExp().getNum();
    // guarded runs while the arguments are being evaluated, so the serial and the timer are in
    // place before submitScore is entered.
    ZvGameShared::getInstance()->submitScore(
        BOARD_EXPERIENCE, totalExp, guarded([this](int code) { onSubmitExpCallback(code); }));
}

void ZvLeaderboard::onSubmitExpCallback(int) {
    // Whatever came of it, the board is shown next.
    if (submitFlag == 1) {
        submitDefScore();
    } else {
        queryLeaderBoard();
    }
}

void ZvLeaderboard::submitDefScore() {
    ZvGameShared::getInstance()->submitScore(
        boardToSubmit, scoreToSubmit,
        guarded([this](int code) { onSubmitDefScoreCallback(code); }));
}

void ZvLeaderboard::onSubmitDefScoreCallback(int code) {
    // A refused score skips only the notification; the board is queried either way.
    if (code == 0 && onScoreAccepted) {
        onScoreAccepted();
    }
    queryLeaderBoard();
}

void ZvLeaderboard::queryLeaderBoard() {
    // Cleared before asking, so a failed query leaves an empty list rather than rows of another
    // board, period or page under the new choice.
    rankItems.clear();
    emptyNote->setVisible(false);
    showWaiting();
    // Ranks count from 1 and both ends are included: at 30 to a page, page 0 asks for 1 to 30 and
    // page 2 for 61 to 90.
    ZvGameShared::getInstance()->queryScore(currentBoard, page * RANKS_PER_PAGE + 1,
                                            page * RANKS_PER_PAGE + RANKS_PER_PAGE, period,
                                            guarded([this](int code, const RankListInfo& info) {
                                                onQueryLeaderBoardCallback(code, info);
                                            }));
    updateTabInfos();
}

void ZvLeaderboard::onQueryLeaderBoardCallback(int code, const RankListInfo& info) {
    ZvAlertDlg::hideWaittingDlg();
    if (code != 0) {
        ZvGameShared::getInstance()->showToastInfos(text("rs_txt_neterror").c_str(), this, 3.0f);
        // Redraws from the rows at hand without showing the empty note, so a failed load is not
        // presented as an empty board.
        updateLeaderBoardList();
        return;
    }
    if (submitFlag == 1 && info.your_rank > 0) {
        submitFlag = 0;  // jump to the player's own page once
        // Rank 95 at 30 to a page gives 94 / 30 = 3, the page of ranks 91 to 120. Subtracting 1
        // keeps rank 30 on page 0. The flag is cleared before the second query, so its answer is
        // shown and the player can page away afterwards.
        int ownPage = (info.your_rank - 1) / RANKS_PER_PAGE;
        if (ownPage != page) {
            page = ownPage;
            queryLeaderBoard();
            return;
        }
    }
    total = info.total_num;
    yourRank = info.your_rank;
    pageCount = pageCountFor(total);
    if (info.items) {
        // Copied because the client's rows live only until its next query reply, while the page
        // may redraw later.
        rankItems = *info.items;
    }
    // The test for page 0 ends the retries: a board with no rows even there is shown as empty
    // instead of being asked for again.
    if (rankItems.empty() && page != 0) {
        page = 0;  // the board shrank below this page
        queryLeaderBoard();
        return;
    }
    updateLeaderBoardList();
    emptyNote->setVisible(rankItems.empty());
}

// ---- the list -----------------------------------------------------------------------------

lark::Widget* ZvLeaderboard::makeRankRow(const RankListItem& item) {
    // Builds one row. The rank and points are fitted to their columns first, and the name then
    // gets what is left between them.
    lark::Layout* row = lark::Layout::create();
    row->setBackGroundImage("lb_boxbg_01.png");
    row->setContentSize(ROW_SIZE);
    row->setTag(item.rank_no);
    float middle = ROW_SIZE.height * 0.5f;
    lark::LabelAtlas* rank = ZvGameFonts::createNumberLabel(item.rank_no);
    rank->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    rank->setPosition(lark::Vec2(rankColumn, middle));
    row->addChild(rank);

    lark::LabelAtlas* score = ZvGameFonts::createNumberLabel(item.score);
    score->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    score->setPosition(lark::Vec2(pointsColumn, middle));

    lark::LabelBMFont* name = ZvGameFonts::createLabel(item.player_name);
    name->setAnchorPoint(lark::Vec2(0, 0.5f));
    lark::LabelAtlas* level = ZvGameFonts::createNumberLabel(item.player_level);
    level->setAnchorPoint(lark::Vec2(1, 0));
    level->setColor(lark::Color3B{66, 161, 95});
    level->setScale(0.7f);
    lark::Sprite* levelIcon = lark::Sprite::createWithSpriteFrameName("lb_playerinfo_lv.png");
    levelIcon->setAnchorPoint(lark::Vec2(1, 0));
    // Name, icon and level side by side, the group centred on the name column and clear of
    // the rank and the points: a name wider than the room left (eight W's, eight Chinese
    // characters, as the game and the service allow) is drawn smaller instead of over them.
    float nameWidth = name->getContentSize().width;
    // The content size does not include the scale, so 0.7 is applied by hand and must match the
    // setScale above.
    float levelWidth = level->getContentSize().width * 0.7f;
    float iconWidth = levelIcon->getContentSize().width;
    // The rank and the points stay inside the row, whatever figures the service sends.
    float rankWidth = shownWidthWithin(rank, 2 * rankColumn - COLUMN_GAP);
    float scoreWidth = shownWidthWithin(score, 2 * (ROW_SIZE.width - pointsColumn) - COLUMN_GAP);
    float rankEnd = rankColumn + rankWidth * 0.5f + COLUMN_GAP;
    float pointsStart = pointsColumn - scoreWidth * 0.5f - COLUMN_GAP;
    // The group is centred on the name column, so the tighter side decides: with 120 free on the
    // left and 100 on the right, it may be 200 wide, less the gap, icon and level.
    float room = 2 * std::min(nameColumn - rankEnd, pointsStart - nameColumn) - LEVEL_GAP -
                 iconWidth - levelWidth;
    if (nameWidth > room && room > 0) {
        name->setScale(room / nameWidth);
        nameWidth = room;
    }
    // Left end of the centred group. The name is anchored at its left, the icon and level at their
    // right, so the positions below are a left end and two right ends.
    float start = nameColumn - (nameWidth + LEVEL_GAP + iconWidth + levelWidth) * 0.5f;
    float iconEnd = start + nameWidth + LEVEL_GAP + iconWidth;
    name->setPosition(lark::Vec2(start, middle));
    levelIcon->setPosition(lark::Vec2(iconEnd, 16));
    level->setPosition(lark::Vec2(iconEnd + levelWidth, 16));
    row->addChild(name);
    row->addChild(level);
    row->addChild(levelIcon);
    row->addChild(score);

    // Marks the player's own row by id, not by name; the level keeps its own colour.
    if (item.player_id == ZvGameDatas::getInstance()->getNetPlayerID()) {
        rank->setColor(OWN_ROW_COLOR);
        name->setColor(OWN_ROW_COLOR);
        score->setColor(OWN_ROW_COLOR);
    }
    return row;
}

void ZvLeaderboard::updateLeaderBoardList() {
    listView->removeAllItems();
    firstRank = 0;
    lastRank = 0;
    contentHeight = 0;
    for (const RankListItem& item : rankItems) {
        lark::Widget* row = makeRankRow(item);
        listView->pushBackCustomItem(row);
        contentHeight += row->getContentSize().height;
        // Ranks start at 1, so 0 means none seen yet; a plain minimum would stay at 0. The
        // smallest and largest are tracked, so the rows need not arrive sorted.
        firstRank = firstRank == 0 ? item.rank_no : std::min(firstRank, item.rank_no);
        lastRank = std::max(lastRank, item.rank_no);
    }
    updatePagerInfos();
    listView->jumpToTop();  // a new page shows its best ranks first
    // Comes after the jump because it reads the list's scroll position.
    updateScrollCursorView();
}

void ZvLeaderboard::updatePagerInfos() {
    // Without rows the whole footer goes, paging buttons included, and that covers a failed query
    // too.
    footer->setVisible(!listView->getItems().empty());
    yourRankLabel->setString(yourRank < 1 ? ";" : std::to_string(yourRank));
    float captionWidth = yourRankCaption->getContentSize().width;
    // Needs the number already set, since its width counts: a caption of 100, a gap of 10 and a
    // number of 40 make 150, so the left end goes to -75.
    yourRankCaption->setPosition(lark::Vec2(
        -(captionWidth + rankLabelGap + yourRankLabel->getContentSize().width) * 0.5f, 20));
    // The page is counted from 0 inside the class and from 1 on screen. The numbers are handed
    // over as page, page count, first rank and last rank.
    pageTextLabel->setString(ZvSafeFormat::formatInts(text("rs_txt_lb_pageinfo"),
                                                      {page + 1, pageCount, firstRank, lastRank}));
    // Between the paging buttons, however long the ranks grow.
    const float buttonsGap = nextItem->getPositionX() - nextItem->getContentSize().width * 0.5f;
    pageTextLabel->shrinkToFit(2 * (buttonsGap - PAGER_MARGIN), PAGER_HEIGHT);
    prevItem->setVisible(page > 0);
    // With no pages the right side is -1, so the button stays hidden.
    nextItem->setVisible(page < pageCount - 1);
}

void ZvLeaderboard::updateTabInfos() {
    dayTab->unselected();
    historyTab->unselected();
    (period == PERIOD_DAY ? dayTab : historyTab)->selected();
}

void ZvLeaderboard::updateScrollCursorView() {
    scrollCursor->setPageSize(listSize.height, contentHeight);
    // The distance the content can scroll. If it all fits, this is zero or less and the cursor is
    // put at 100, which also avoids a division by zero. With 900 to scroll and the container at
    // -450, the cursor stands at 50.
    float d = listView->getInnerContainerSize().height - listSize.height;
    float p = d <= 0 ? 1.0f : std::fabs(listView->getInnerContainer()->getPositionY() / d);
    scrollCursor->setCurPercent(100 * p);
}

void ZvLeaderboard::selectedItemEventScrollView(lark::Ref*, lark::ScrollView::EventType event) {
    using Event = lark::ScrollView::EventType;
    if (event == Event::SCROLL_TO_TOP || event == Event::SCROLL_TO_BOTTOM ||
        event == Event::SCROLLING) {
        updateScrollCursorView();
    }
}

// ---- choices ------------------------------------------------------------------------------

void ZvLeaderboard::menuBtnRecentCallback(lark::Ref*) {
    playClick();
    period = PERIOD_DAY;
    // A page number means nothing on another period, so the new one starts at its best ranks. The
    // query also makes a pending one stale, so after quick taps only the last choice is drawn.
    page = 0;
    queryLeaderBoard();
}

void ZvLeaderboard::menuBtnHistoryCallback(lark::Ref*) {
    playClick();
    period = PERIOD_ALL;
    page = 0;
    queryLeaderBoard();
}

void ZvLeaderboard::comboBoxSeledValChanged(ZvCtlComboBox* sender) {
    page = 0;
    currentBoard = getLeaderBoardID(sender->getSeledValue());
    queryLeaderBoard();
}

void ZvLeaderboard::menuBtnPagePrevCallback(lark::Ref*) {
    playClick();
    int wanted = std::max(page - 1, 0);
    if (wanted != page) {
        page = wanted;
        queryLeaderBoard();
    }
}

void ZvLeaderboard::menuBtnPageNextCallback(lark::Ref*) {
    playClick();
    int wanted = std::min(page + 1, pageCount - 1);
    // On the last page, wanted equals page and nothing is sent. With no pages, wanted is -1, which
    // the second test rejects.
    if (wanted != page && wanted >= 0) {
        page = wanted;
        queryLeaderBoard();
    }
}

// ---- closing ------------------------------------------------------------------------------

void ZvLeaderboard::menuBtnCloseCallback(lark::Ref*) {
    playClick();
    hideScene();
}

void ZvLeaderboard::backKeyPressed() {
    menuBtnCloseCallback(nullptr);
}

// The delegate is told before cleanUpScene pauses the page and gives up its sprite sheet; without
// a delegate the page closes just the same.
void ZvLeaderboard::hideScene() {
    beginClose([this] {
        finishClose([this] {
            if (delegate) {
                delegate->leaderboardDismissed();
            }
            cleanUpScene();
        });
    });
}

void ZvLeaderboard::onExit() {
    // Covers a page that leaves the scene without hideScene. After hideScene this is a second run,
    // so cleanUpScene must stay repeatable.
    cleanUpScene();
    ZvOverlayPage::onExit();
}

void ZvLeaderboard::cleanUpScene() {
    stopAllActions();
    pause();
    // Counterpart of the loading in onCreate.
    lark::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(SHEET);
}
