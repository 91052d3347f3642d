// The stage selector of story play: numbered stage boxes twenty to a page with their stars and
// locks, the player's name, level and experience in the corner, and the ways to the bag, the
// store and the battle. The first tap on a box selects it, a second tap starts it.
#pragma once

#include <vector>

#include "app/BaseScene.h"
#include "engine/ui/Widget.h"
#include "scenes/ZvInventorySceneDelegate.h"
#include "scenes/ZvStoreSceneDelegate.h"

namespace lark {
class EventListenerKeyboard;
class LabelAtlas;
class LabelBMFont;
class Layer;
class Menu;
class MenuItemSprite;
class PageView;
class ProgressTimer;
class Sprite;
}  // namespace lark

class ZvStageInfo;

class ZvSceneSelector : public BaseScene,
                        public ZvStoreSceneDelegate,
                        public ZvInventorySceneDelegate {
  public:
    static constexpr int STAGES_PER_PAGE = 20;
    static constexpr int COLUMNS = 5;
    static constexpr float TAB_SPACING = 60.0f;
    /// The space between the player's name, its edit button and the level.
    static constexpr float NAME_GAP = 8.0f;
    static constexpr float NAME_RULE_SECONDS = 3.0f;

    static ZvSceneSelector* createSceneSelector(void* data);
    ~ZvSceneSelector() override;

    /// Pages needed for a number of stages.
    static int pageCountFor(size_t stages);
    /// Centre of a stage's box within its page.
    static lark::Vec2 boxCentre(size_t listIndex);
    /// Opens every locked stage that is first or follows a cleared one.
    static void openReachableStages(const std::vector<ZvStageInfo*>& stages);
    static float expBarPercent(int exp, int needed);

    void onNotify(unsigned int, void*) override {}
    void cleanUpScene() override;
    void onCreate(void* data) override;
    void update(float) override {}
    void onEnter() override;
    void onExit() override;
    void StoreSceneDismissed() override {}
    /// The bag may have spent status points or reset them: the corner shows what is left.
    void inventorySceneDismissed() override;

    void updateStagePages();
    void updateStageSels();
    void initItemsPageTabs();
    void updateItemsPageTabs();
    void updateStatuInfo();
    void showStatusPtsIcon(bool show);

    void onStageBoxClicked(lark::Ref* sender, lark::Widget::TouchEventType touchType);
    void onClickTagGameBtn(int stage);
    void startTagStage();
    void menuStartGameCallback(lark::Ref* sender);
    void menuPrevPageCallback(lark::Ref* sender);
    void menuNextPageCallback(lark::Ref* sender);
    void menuPageTabCallback(lark::Ref* sender);
    void pageViewEvent(lark::Ref* sender, int eventType);
    void flipToItemPage(int page);

    void menuBackCallback(lark::Ref* sender);
    void backKeyPressed();
    void menuStatusBtnCallback(lark::Ref* sender);
    void menuInventoryBtnCallback(lark::Ref* sender);
    void menuStoreBtnCallback(lark::Ref* sender);
    void menuChangeNameBtnCallback(lark::Ref* sender);
    void onChangePlayerName(const std::string& name);

    int getSelectedStage() const { return selectedStage; }
    lark::PageView* getPageView() const { return pageView; }
    lark::Menu* getPageTabs() const { return pageTabs; }
    lark::MenuItemSprite* getPrevButton() const { return btnPrevPage; }
    lark::MenuItemSprite* getNextButton() const { return btnNextPage; }
    lark::Node* getSelectMarker() const { return selectMarker; }
    lark::LabelBMFont* getNameLabel() const { return nameLabel; }
    lark::LabelAtlas* getLevelLabel() const { return levelLabel; }
    lark::Sprite* getLevelSign() const { return levelStr; }
    lark::MenuItemSprite* getEditNameButton() const { return btnEditName; }
    lark::MenuItemSprite* getInventoryButton() const { return btnInventory; }
    lark::LabelAtlas* getExpLabel() const { return expLabel; }
    lark::ProgressTimer* getExpBar() const { return expBar; }
    lark::Sprite* getPointsMark() const { return pointsMark; }
    lark::EventListenerKeyboard* getKeyListener() const { return keyListener; }

  private:
    friend class BaseScene;
    ZvSceneSelector() = default;
    void buildPanel();
    void buildStatusCorner();
    void buildSelectMarker();
    lark::Node* makeStageBox(ZvStageInfo* stage, int listIndex);
    const std::vector<ZvStageInfo*>& stages() const;
    void openInventory();

    lark::Layer* panelLayer = nullptr;
    lark::Size panelSize{610, 648};
    lark::PageView* pageView = nullptr;
    lark::Size pageSize{550, 480};
    lark::Menu* pageTabs = nullptr;
    lark::MenuItemSprite* btnPrevPage = nullptr;
    lark::MenuItemSprite* btnNextPage = nullptr;
    lark::MenuItemSprite* btnStart = nullptr;
    int selectedStage = 0;
    lark::Node* selectMarker = nullptr;
    lark::Sprite* statusPanel = nullptr;
    lark::MenuItemSprite* btnFace = nullptr;
    lark::MenuItemSprite* btnEditName = nullptr;
    lark::MenuItemSprite* btnInventory = nullptr;
    lark::MenuItemSprite* btnStore = nullptr;
    lark::LabelBMFont* nameLabel = nullptr;
    lark::Sprite* levelStr = nullptr;
    lark::LabelAtlas* levelLabel = nullptr;
    lark::LabelAtlas* expLabel = nullptr;
    lark::ProgressTimer* expBar = nullptr;
    lark::Sprite* pointsMark = nullptr;
    lark::EventListenerKeyboard* keyListener = nullptr;
};
