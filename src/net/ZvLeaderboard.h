// The online ranking page: 30 ranks of the free-mode or experience board, of the last day or of
// all time, with the player's own rank and paging. Opening it submits the player's experience
// (and a new free-mode score) first; every request waits behind a waiting box.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "net/GameNetHelper.h"
#include "net/ZvLeaderboardDelegate.h"
#include "scenes/ZvOverlayPage.h"
#include "ui/ZvCtlComboBoxDelegate.h"

namespace lark {
class ClippingNode;
class LabelAtlas;
class LabelBMFont;
class ListView;
class MenuItemSprite;
class Sprite;
}  // namespace lark

class ZvCtlComboBox;
class ZvCtlScrollCursor;

class ZvLeaderboard : public ZvOverlayPage, public ZvCtlComboBoxDelegate {
  public:
    static constexpr int RANKS_PER_PAGE = 30;
    static constexpr int PERIOD_DAY = 1;
    static constexpr int PERIOD_ALL = 0;
    static constexpr int BOARD_FREE_MODE = 1;
    static constexpr int BOARD_EXPERIENCE = 2;
    /// Longest wait for an answer before the page gives up and lets the player go on: the
    /// request's own time-out and a margin (a player not yet registered waits for the
    /// registration's time-out as well).
    static constexpr float GIVE_UP_MARGIN_SECONDS = 5.0f;
    static constexpr float GIVE_UP_SECONDS =
        GameNetHelper::REQUEST_TIMEOUT + GIVE_UP_MARGIN_SECONDS;
    /// The space between a row's player name and its level icon.
    static constexpr float LEVEL_GAP = 8.0f;
    /// The least space between a row's name group and its rank or its points.
    static constexpr float COLUMN_GAP = 8.0f;

    static ZvLeaderboard* createSceneLayer(void* param);
    /// Board id of a combo box value: the experience board for 1, free mode otherwise.
    static int getLeaderBoardID(int value);
    /// Pages for a number of ranked players.
    static int pageCountFor(int total);
    ~ZvLeaderboard() override;

    virtual ZvLeaderboardDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZvLeaderboardDelegate* value) { delegate = value; }
    virtual long getDefaultPage() const { return defaultPage; }
    virtual void setDefaultPage(long page) { defaultPage = page; }
    void comboBoxSeledValChanged(ZvCtlComboBox* sender) override;

    void onNotify(unsigned int, void*) override {}
    void cleanUpScene() override;
    void onCreate(void* data) override;
    void onExit() override;

    void showScene(int submitFlag, int boardId, int score, lark::EventListenerKeyboard* opener);
    /// Told once the service has taken the score of a submitting showScene; not when the
    /// submission failed, so that the opener can offer it again.
    void setScoreAcceptedCallback(std::function<void()> callback) {
        onScoreAccepted = std::move(callback);
    }
    void hideScene();
    void menuBtnCloseCallback(lark::Ref* sender);
    void backKeyPressed() override;
    void submitExpScore();
    void submitDefScore();
    void onSubmitExpCallback(int code);
    void onSubmitDefScoreCallback(int code);
    void queryLeaderBoard();
    void onQueryLeaderBoardCallback(int code, const RankListInfo& info);
    void menuBtnRecentCallback(lark::Ref* sender);
    void menuBtnHistoryCallback(lark::Ref* sender);
    void menuBtnPagePrevCallback(lark::Ref* sender);
    void menuBtnPageNextCallback(lark::Ref* sender);
    void initLeaderBoardPages();
    void updateLeaderBoardList();
    void updatePagerInfos();
    void updateTabInfos();
    void updateScrollCursorView();
    void selectedItemEventScrollView(lark::Ref* sender, lark::ScrollView::EventType event);

    int getCurrentBoard() const { return currentBoard; }
    int getPeriod() const { return period; }
    int getPage() const { return page; }
    int getPageCount() const { return pageCount; }
    int getSubmitFlag() const { return submitFlag; }
    int getFirstRankShown() const { return firstRank; }
    int getLastRankShown() const { return lastRank; }
    const std::vector<RankListItem>& getRankItems() const { return rankItems; }
    lark::ListView* getListView() const { return listView; }
    /// "No scores yet" in the list area, shown when the service answered with no rows.
    lark::LabelBMFont* getEmptyNote() const { return emptyNote; }
    lark::Node* getFooter() const { return footer; }
    lark::LabelAtlas* getYourRankLabel() const { return yourRankLabel; }
    lark::LabelBMFont* getPageTextLabel() const { return pageTextLabel; }
    lark::MenuItemSprite* getPrevButton() const { return prevItem; }
    lark::MenuItemSprite* getNextButton() const { return nextItem; }
    lark::MenuItemSprite* getDayTab() const { return dayTab; }
    lark::MenuItemSprite* getHistoryTab() const { return historyTab; }
    ZvCtlComboBox* getBoardCombo() const { return boardCombo; }

  private:
    friend class BaseScene;
    ZvLeaderboard() = default;
    void buildTabs();
    void buildListArea();
    void buildFooter();
    lark::Widget* makeRankRow(const RankListItem& item);
    void showWaiting();
    /// Hands the next answer to `handler` unless the page is gone or gave up on it.
    template <typename Handler>
    auto guarded(Handler handler);
    void armGiveUp();
    void onGaveUp();

    ZvLeaderboardDelegate* delegate = nullptr;
    long defaultPage = 0;
    lark::Vec2 headerOrigin;
    float rankColumn = 65, nameColumn = 230, pointsColumn = 390;
    int submitFlag = 0;
    int boardToSubmit = 0;
    int scoreToSubmit = 0;
    std::function<void()> onScoreAccepted;
    ZvCtlScrollCursor* scrollCursor = nullptr;
    lark::MenuItemSprite* dayTab = nullptr;
    lark::MenuItemSprite* historyTab = nullptr;
    ZvCtlComboBox* boardCombo = nullptr;
    lark::ClippingNode* clipping = nullptr;
    lark::Node* listContainer = nullptr;
    lark::Size listSize{490, 520};
    int currentBoard = BOARD_FREE_MODE;
    int period = PERIOD_ALL;
    lark::ListView* listView = nullptr;
    lark::LabelBMFont* emptyNote = nullptr;
    float contentHeight = 0;
    std::vector<RankListItem> rankItems;
    float rankLabelGap = 12;
    int total = 0;
    int yourRank = 0;
    int page = 0;
    int pageCount = 0;
    int firstRank = 0;
    int lastRank = 0;
    lark::Node* footer = nullptr;
    lark::Sprite* yourRankCaption = nullptr;
    lark::LabelAtlas* yourRankLabel = nullptr;
    lark::LabelBMFont* pageTextLabel = nullptr;
    lark::MenuItemSprite* prevItem = nullptr;
    lark::MenuItemSprite* nextItem = nullptr;
    /// Shared with the pending answer handlers: the number of the request they belong to.
    std::shared_ptr<unsigned> requestSerial = std::make_shared<unsigned>(0);
};
