/*
 * Shows the stages as pages of numbered boxes, with a status corner for player name, level and
 * experience, and leads on to the battle, store, inventory or main menu. onCreate loads the sprite
 * sheets, builds the panel, corner and marker, then fills them from the shared stage list and the
 * saved player data. A first tap on an open box selects its stage and a tap on the selected one
 * starts it, as the start button does. The stage records are shared and outlive the scene, so each
 * keeps a pointer to its box that the destructor has to clear. Pages must be rebuilt before
 * selection and tabs are refreshed, because both work on what is in the page view.
 */
#include "scenes/ZvSceneSelector.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/SceneManager.h"
#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvPlayScene.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "data/ZvStageInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/PageView.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvInventoryScene.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvStoreScene.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"
#include "ui/ZvInputHold.h"
#include "ui/ZvOverlayInput.h"
#include "ui/ZvTextInputDlg.h"

namespace {
constexpr float ROW_STEP = 110.0f;
constexpr float COLUMN_STEP = 105.0f;
// Lets a running pulse be found and stopped without touching a node's other actions. The press
// animation of a stage box uses this value plus one, so the two can be told apart.
constexpr int PULSE_TAG = 401;

void playClick() {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
}
ZvGameDatas* datas() {
    return ZvGameDatas::getInstance();
}

// Shrinks or grows to `down`, returns to 1.0 and repeats. The node should start at scale 1.0, or
// the first beat sets off from a different size than the later ones.
lark::Action* pulseForever(float down, float downSeconds, float upSeconds) {
    lark::Action* pulse = lark::RepeatForever::create(lark::Sequence::create(
        lark::ScaleTo::create(downSeconds, down), lark::ScaleTo::create(upSeconds, 1.0f)));
    pulse->setTag(PULSE_TAG);
    return pulse;
}
}  // namespace

ZvSceneSelector* ZvSceneSelector::createSceneSelector(void* data) {
    return createManaged<ZvSceneSelector>(data);
}

ZvSceneSelector::~ZvSceneSelector() {
    // Balances the retain in buildSelectMarker; the marker may be on no box at this point, so the
    // parent cannot be relied on to free it.
    if (selectMarker) {
        selectMarker->release();
    }
    // The stage records outlive this scene; they must not point at its boxes (but a newer
    // selector's boxes stay).
    for (ZvStageInfo* stage : stages()) {
        // Climbs from the box through its parents to see whose it is. The pointer is cleared just
        // when the climb reaches this scene; a box built by another selector ends its climb
        // elsewhere and is left alone.
        for (lark::Node* n = stage->selectorButton; n; n = n->getParent()) {
            if (n == this) {
                stage->selectorButton = nullptr;
                break;
            }
        }
    }
}

// Rounds up, so a partly filled last page counts: no stages give 0 pages, one stage gives 1, and
// one more than a full page gives 2.
int ZvSceneSelector::pageCountFor(size_t count) {
    return int((count + STAGES_PER_PAGE - 1) / STAGES_PER_PAGE);
}

// Positions are in page coordinates with y pointing up. The first box of a page sits at (65, 405);
// a step to the right adds 105 to x and a step down takes 110 from y. The index is reduced to its
// place on the page first, so each page repeats the same grid.
lark::Vec2 ZvSceneSelector::boxCentre(size_t listIndex) {
    const lark::Vec2 origin(550.0f / 2 - 210, 480.0f / 2 + 165);
    size_t onPage = listIndex % STAGES_PER_PAGE;
    float column = float(onPage % COLUMNS);
    float row = float(onPage / COLUMNS);
    return origin + lark::Vec2(COLUMN_STEP * column, -ROW_STEP * row);
}

// A state below 0 means locked, 0 open and above 0 passed. The first stage is open from the start
// and a later one opens once the one before it is passed. A freshly opened stage has state 0,
// which does not open the next, so states 1, -1, -1 become 1, 0, -1. The change is written into
// the shared records.
void ZvSceneSelector::openReachableStages(const std::vector<ZvStageInfo*>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        bool reachable = i == 0 || list[i - 1]->stageState > 0;
        if (list[i]->stageState < 0 && reachable) {
            list[i]->stageState = 0;
        }
    }
}

// Gives 0 to 100 for the progress bar: 30 of 120 yields 25, and 150 of 120 is capped at 100. A
// need of zero or less counts as a full bar, which also avoids the division by zero.
float ZvSceneSelector::expBarPercent(int exp, int needed) {
    if (needed <= 0) {
        return 100.0f;
    }
    return std::min(float(exp) / float(needed), 1.0f) * 100.0f;
}

// Hands out the shared list itself, not a copy, so writes through its pointers last beyond this
// scene.
const std::vector<ZvStageInfo*>& ZvSceneSelector::stages() const {
    return ZvGameShared::getInstance()->getStageList().items();
}

void ZvSceneSelector::onCreate(void*) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    shared->clearGameResFile();
    shared->clearMapResFile();
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    // Old frames go before the new sheets are loaded. Both steps must precede the build methods
    // below, which create their sprites by frame name.
    frames->removeSpriteFrames();
    for (const char* sheet : {"tpCommon.plist", "tpSelectScene.plist",
                              ZvMainScene::languageSheet(datas()->getCurLanguage())}) {
        frames->addSpriteFramesWithFile(sheet);
    }
    lark::Sprite* background = lark::Sprite::create("rc_bg_sky01_half.png");
    background->setScale(2.0f);
    background->setAnchorPoint(lark::Vec2::ZERO);
    background->setPosition(lark::Vec2::ZERO);
    addChild(background, 0);

    buildPanel();
    buildStatusCorner();
    buildSelectMarker();
    // Must be set before updateStagePages, which uses it to mark the selected box and to choose
    // the page to scroll to.
    selectedStage = datas()->getTargetStage();
    updateStagePages();
    updateStatuInfo();
    ZvSound* sound = ZvSound::getInstance();
    // Background music 0 is started when nothing plays or another type does; if it is already
    // running it carries on without a restart.
    if (!sound->isPlaySound() || sound->getMusicType() != 0) {
        sound->playSoundBackground(0);
    }
    keyListener = ZvOverlayInput::createBackKeyListener(this, [this] { backKeyPressed(); });
}

void ZvSceneSelector::buildPanel() {
    lark::Size win = lark::Director::getInstance()->getWinSize();
    panelLayer = lark::Layer::create();
    // With no size and a position at the middle of the window, the layer's children are placed
    // relative to the screen centre. That is why the offsets below are halves of the panel and
    // page sizes.
    panelLayer->setContentSize(lark::Size::ZERO);
    panelLayer->setPosition(lark::Vec2(win.width / 2, win.height / 2));
    addChild(panelLayer, 1);
    ZvDialogFrame::addPanel(panelLayer, panelSize);
    ZvDialogFrame::addRibbon(panelLayer, panelSize.height, "txt_ss_levelselect.png");

    lark::MenuItemSprite* back = ZvDialogFrame::createItem(
        "cm_btn_back.png", "cm_btn_back_on.png", "", [this](lark::Ref* s) { menuBackCallback(s); });
    back->setPosition(lark::Vec2(-panelSize.width / 2 + 50, panelSize.height / 2 - 5));
    lark::Menu* backMenu = lark::Menu::create();
    backMenu->setPosition(lark::Vec2::ZERO);
    backMenu->addChild(back);
    panelLayer->addChild(backMenu, 2);

    pageView = lark::PageView::create();
    pageView->setContentSize(pageSize);
    // This is the lower left corner of the view: half a page left and down from the centre, then
    // raised by 20.
    pageView->setPosition(lark::Vec2(-pageSize.width / 2, -pageSize.height / 2 + 20));
    pageView->setCustomScrollThreshold(pageSize.width * 0.3f);
    // Page turns come back through pageViewEvent, so swipes and button presses refresh the arrows
    // and tabs by the same path.
    pageView->addPageEventListener([this](lark::Ref* sender, lark::PageView::EventType type) {
        pageViewEvent(sender, int(type));
    });
    panelLayer->addChild(pageView, 3);

    pageTabs = lark::Menu::create();
    pageTabs->setPosition(lark::Vec2(0, -panelSize.height / 2 - 24));
    panelLayer->addChild(pageTabs, 4);

    // Shared height of the two arrows and the start button, 70 above the panel's lower edge.
    float buttonsY = -panelSize.height / 2 + 70;
    btnPrevPage = ZvDialogFrame::createItem("cm_pager_btn_prev.png", "cm_pager_btn_prev_on.png",
                                            "cm_pager_btn_prev_dis.png",
                                            [this](lark::Ref* s) { menuPrevPageCallback(s); });
    btnPrevPage->setPosition(lark::Vec2(-230, buttonsY));
    btnNextPage = ZvDialogFrame::createItem("cm_pager_btn_next.png", "cm_pager_btn_next_on.png",
                                            "cm_pager_btn_next_dis.png",
                                            [this](lark::Ref* s) { menuNextPageCallback(s); });
    btnNextPage->setPosition(lark::Vec2(230, buttonsY));
    btnStart = ZvDialogFrame::createItem("ss_btn_start.png", "ss_btn_start_on.png", "",
                                         [this](lark::Ref* s) { menuStartGameCallback(s); });
    btnStart->setPosition(lark::Vec2(0, buttonsY));
    lark::Sprite* caption = lark::Sprite::createWithSpriteFrameName("txt_ss_start.png");
    const lark::Size& startSize = btnStart->getContentSize();
    caption->setPosition(lark::Vec2(startSize.width / 2 + 30, startSize.height / 2));
    btnStart->addChild(caption, 1);
    lark::Menu* pager = lark::Menu::create();
    pager->setPosition(lark::Vec2::ZERO);
    for (lark::MenuItemSprite* item : {btnPrevPage, btnNextPage, btnStart}) {
        pager->addChild(item);
    }
    panelLayer->addChild(pager, 11);
}

void ZvSceneSelector::buildStatusCorner() {
    lark::Size win = lark::Director::getInstance()->getWinSize();
    statusPanel = lark::Sprite::createWithSpriteFrameName("ss_statu_panel.png");
    statusPanel->setAnchorPoint(lark::Vec2::ZERO);
    statusPanel->setPosition(lark::Vec2(12, 12));
    addChild(statusPanel, 9);

    expBar = lark::ProgressTimer::create(
        lark::Sprite::createWithSpriteFrameName("ss_statu_expbar_fg.png"));
    expBar->setType(lark::ProgressTimer::Type::BAR);
    // The midpoint at the left end and a change rate along x alone make the bar fill from left to
    // right at full height.
    expBar->setMidpoint(lark::Vec2(0, 0));
    expBar->setBarChangeRate(lark::Vec2(1, 0));
    expBar->setAnchorPoint(lark::Vec2(0, 0.5f));
    expBar->setPosition(lark::Vec2(85, 24));
    expBar->setPercentage(100);
    statusPanel->addChild(expBar);

    nameLabel = ZvGameFonts::createLabel(datas()->getPlayerName());
    nameLabel->setAnchorPoint(lark::Vec2::ZERO);
    nameLabel->setPosition(lark::Vec2(94, 50));
    statusPanel->addChild(nameLabel, 1);
    // Neither this sprite nor the level number gets a position here. Both follow the width of the
    // name, so updateStatuInfo places them and has to run before the corner looks right.
    levelStr = lark::Sprite::createWithSpriteFrameName("ss_statu_levelstr.png");
    levelStr->setAnchorPoint(lark::Vec2::ZERO);
    levelStr->setScale(0.8f);
    statusPanel->addChild(levelStr, 1);
    levelLabel = ZvGameFonts::createNumberLabel("1");
    levelLabel->setAnchorPoint(lark::Vec2::ZERO);
    levelLabel->setScale(0.8f);
    statusPanel->addChild(levelLabel, 1);
    expLabel = ZvGameFonts::createNumberLabel("0");
    expLabel->setScale(0.6f);
    expLabel->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    expLabel->setPosition(lark::Vec2(180, 24));
    statusPanel->addChild(expLabel, 2);

    btnFace = ZvDialogFrame::createItem("ss_face_box.png", "ss_face_box_on.png", "",
                                        [this](lark::Ref* s) { menuStatusBtnCallback(s); });
    // The face button belongs to the scene's menu and not to the status panel, so the panel's
    // position is added: (12, 12) plus (43, 45) gives (55, 57).
    btnFace->setPosition(statusPanel->getPosition() + lark::Vec2(43, 45));
    const lark::Size& face = btnFace->getContentSize();
    lark::Sprite* portrait = lark::Sprite::createWithSpriteFrameName("ss_face_img_1.png");
    portrait->setPosition(lark::Vec2(face.width / 2, face.height / 2));
    btnFace->addChild(portrait, 1);
    pointsMark = lark::Sprite::createWithSpriteFrameName("ss_statu_points_mark.png");
    pointsMark->setPosition(lark::Vec2(face.width - 22, face.height - 22));
    // Hidden until updateStatuInfo finds status points left to spend.
    pointsMark->setVisible(false);
    btnFace->addChild(pointsMark, 2);

    btnInventory = ZvDialogFrame::createItem("ss_btn_inventory.png", "ss_btn_inventory_on.png", "",
                                             [this](lark::Ref* s) { menuInventoryBtnCallback(s); });
    btnInventory->setAnchorPoint(lark::Vec2(0.5f, 0));
    btnInventory->setPosition(lark::Vec2(win.width - 170, 12));
    btnStore = ZvDialogFrame::createItem("ss_btn_store.png", "ss_btn_store_on.png", "",
                                         [this](lark::Ref* s) { menuStoreBtnCallback(s); });
    btnStore->setAnchorPoint(lark::Vec2(0.5f, 0));
    btnStore->setPosition(lark::Vec2(win.width - 60, 12));
    btnEditName = ZvDialogFrame::createItem("ss_btn_editname.png", "ss_btn_editname_on.png", "",
                                            [this](lark::Ref* s) { menuChangeNameBtnCallback(s); });
    btnEditName->setAnchorPoint(lark::Vec2(0, 0.5f));
    lark::Menu* menu = lark::Menu::create();
    menu->setPosition(lark::Vec2::ZERO);
    for (lark::MenuItemSprite* item : {btnFace, btnInventory, btnStore, btnEditName}) {
        menu->addChild(item);
    }
    addChild(menu, 10);
}

void ZvSceneSelector::buildSelectMarker() {
    selectMarker = lark::Node::create();
    // The marker moves from box to box and is without a parent in between. This extra reference
    // keeps it alive then, and also when its box is destroyed; the destructor gives it back.
    selectMarker->retain();
    for (int i = 0; i < 4; ++i) {
        lark::Sprite* corner = lark::Sprite::createWithSpriteFrameName("ss_stage_active_mark.png");
        // Four corner pieces are set a quarter turn apart, at angles 180, 270, 360 and 450, with
        // the sprite turned by 0, -90, -180 and -270 to match. The distance alternates between 50
        // and 54.
        float distance = i % 2 == 0 ? 50.0f : 54.0f;
        corner->setPosition(MyMath::getVectorBySpeedAndAngle(distance, 180.0f + 90.0f * float(i)));
        corner->setRotation(-90.0f * float(i));
        selectMarker->addChild(corner);
    }
}

lark::Node* ZvSceneSelector::makeStageBox(ZvStageInfo* stage, int listIndex) {
    lark::Button* box = lark::Button::create("ss_stage_box_normal.png", "ss_stage_box_normal.png",
                                             "ss_stage_box_dis.png");
    // The tag carries the list index to onStageBoxClicked, where it is compared with
    // selectedStage. Elsewhere selectedStage is compared with stage_id, so the code relies on a
    // stage's id being equal to its index in the list.
    box->setTag(listIndex);
    box->addTouchEventListener([this](lark::Ref* sender, lark::Widget::TouchEventType type) {
        onStageBoxClicked(sender, type);
    });
    const lark::Size& size = box->getContentSize();
    auto* number =
        lark::LabelAtlas::create(std::to_string(listIndex + 1), "numFnt30x38.png", 30, 38, '0');
    number->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    number->setPosition(lark::Vec2(size.width / 2, size.height / 2 + 10));
    box->addChild(number);
    // A star count outside 0 to 3 is shown as 0, so the frame name built from it stays within the
    // four star pictures.
    int starCount = stage->stageStars >= 0 && stage->stageStars <= 3 ? stage->stageStars : 0;
    char starFrame[32];
    std::snprintf(starFrame, sizeof starFrame, "ss_stage_star%d.png", starCount);
    lark::Sprite* stars = lark::Sprite::createWithSpriteFrameName(starFrame);
    stars->setPosition(lark::Vec2(size.width / 2, size.height / 2 - 22));
    box->addChild(stars, 1);
    // A locked stage is greyed and disabled. Its tag becomes -1 as a second guard, which
    // onStageBoxClicked checks for itself.
    if (stage->stageState < 0) {
        box->setEnabled(false);
        box->setColor(lark::Color3B{150, 150, 150});
        box->setTag(-1);
        number->setOpacity(199);
        stars->setVisible(false);
        lark::Sprite* lock = lark::Sprite::createWithSpriteFrameName("ss_stage_locker.png");
        lock->setPosition(lark::Vec2(size.width - 10, 10));
        box->addChild(lock, 2);
    }
    return box;
}

void ZvSceneSelector::updateStagePages() {
    // The old boxes go with their pages here, while the stage records still point at them. The
    // loop below gives each record its new box, so nothing may read selectorButton before that
    // loop is done.
    pageView->removeAllPages();
    const std::vector<ZvStageInfo*>& list = stages();
    // Has to come before the boxes are made, since makeStageBox draws the lock from stageState.
    openReachableStages(list);
    int pages = pageCountFor(list.size());
    // Stays on the first page if no stage has the selected id.
    int selectedPage = 0;
    std::vector<lark::Layout*> pageLayouts;
    for (int p = 0; p < pages; ++p) {
        lark::Layout* page = lark::Layout::create();
        page->setContentSize(pageSize);
        pageLayouts.push_back(page);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        lark::Node* box = makeStageBox(list[i], int(i));
        box->setPosition(boxCentre(i));
        pageLayouts[i / STAGES_PER_PAGE]->addChild(box);
        list[i]->selectorButton = box;
        if (list[i]->stage_id == selectedStage) {
            selectedPage = int(i) / STAGES_PER_PAGE;
        }
    }
    for (lark::Layout* page : pageLayouts) {
        pageView->addPage(page);
    }
    // The order matters from here: the tabs are made from the pages just added, and
    // updateItemsPageTabs then reads both the pages and the tabs.
    updateStageSels();
    initItemsPageTabs();
    updateItemsPageTabs();
    if (size_t(selectedPage) != pageView->getCurrentPageIndex()) {
        pageView->scrollToPage(size_t(selectedPage));
    }
}

// Goes through the whole list and not just the two boxes that changed: the former selection gets
// its normal look back without anyone remembering which it was. Locked stages are skipped, so one
// that is selected gets neither the active picture nor the marker.
void ZvSceneSelector::updateStageSels() {
    for (ZvStageInfo* stage : stages()) {
        auto* box = dynamic_cast<lark::Button*>(stage->selectorButton);
        if (!box || stage->stageState < 0) {
            continue;
        }
        if (stage->stage_id == selectedStage) {
            box->loadTextures("ss_stage_box_active.png", "ss_stage_box_active.png",
                              "ss_stage_box_dis.png");
            // Taken off its old box with cleanup, which also ends the old pulse; otherwise a
            // second pulse would be added to it.
            selectMarker->removeFromParentAndCleanup(true);
            const lark::Size& size = box->getContentSize();
            selectMarker->setPosition(lark::Vec2(size.width / 2, size.height / 2));
            // The pulse may have been cut off anywhere between 1.0 and 1.1, so the size is put
            // back before a new one starts.
            selectMarker->setScale(1.0f);
            box->addChild(selectMarker, 3);
            selectMarker->runAction(pulseForever(1.1f, 0.3f, 0.3f));
        } else {
            box->loadTextures("ss_stage_box_normal.png", "ss_stage_box_normal.png",
                              "ss_stage_box_dis.png");
        }
    }
}

void ZvSceneSelector::initItemsPageTabs() {
    pageTabs->removeAllChildren();
    int pages = int(pageView->getPages().size());
    // Centres the row on the menu's origin: three tabs stand at minus one spacing, 0 and plus one
    // spacing, and a single tab stands at 0.
    float x = -float(pages - 1) * TAB_SPACING / 2;
    for (int p = 0; p < pages; ++p) {
        lark::MenuItemSprite* tab =
            ZvDialogFrame::createItem("cm_pager_tab_nm.png", "cm_pager_tab_on.png", "",
                                      [this](lark::Ref* s) { menuPageTabCallback(s); });
        // The page number that menuPageTabCallback scrolls to and updateItemsPageTabs compares
        // with the current page.
        tab->setTag(p);
        tab->setPosition(lark::Vec2(x + TAB_SPACING * float(p), 0));
        pageTabs->addChild(tab);
    }
}

void ZvSceneSelector::updateItemsPageTabs() {
    int current = int(pageView->getCurrentPageIndex());
    int last = int(pageView->getPages().size()) - 1;
    // The arrows go off at the ends: on the first of three pages just the next arrow works, and
    // with a single page neither does.
    btnPrevPage->setEnabled(current > 0);
    btnNextPage->setEnabled(current < last);
    for (lark::Node* child : pageTabs->getChildren()) {
        // The cast is unchecked, so pageTabs may hold nothing but the items that initItemsPageTabs
        // puts there.
        auto* tab = static_cast<lark::MenuItemSprite*>(child);
        if (tab->getTag() == current) {
            tab->selected();
        } else {
            tab->unselected();
        }
    }
}

// Reads everything afresh from the saved data and lays out the corner again. Call it after a
// change to the name, level, experience or status points, as nothing here follows the data by
// itself.
void ZvSceneSelector::updateStatuInfo() {
    int level = datas()->getCurLevel().getNum();
    int exp = datas()->getExp().getNum();
    int needed = ZvGameShared::getLevelUpExp(level);
    // Two ints of up to 11 characters, the sign between them and the closing zero need at most 24
    // bytes.
    char text[48];
    levelLabel->setString(std::to_string(level));
    std::snprintf(text, sizeof text, "%d<%d", exp, needed);
    expLabel->setString(text);
    expBar->setPercentage(expBarPercent(exp, needed));
    showStatusPtsIcon(datas()->getStatusPts().getNum() > 0);

    nameLabel->setString(datas()->getPlayerName());
    float nameWidth = nameLabel->getContentSize().width;
    const lark::Vec2& at = nameLabel->getPosition();
    // The edit button follows the name and the level follows the button. The button lives in
    // the scene's menu, the name and the level in the status panel.
    float buttonStart = nameWidth + NAME_GAP;
    // The panel's corner is added to go from panel to scene coordinates. With the panel at (12,
    // 12) and the name at (94, 50), the button's height is 12 + 50 + 24 = 86.
    btnEditName->setPosition(statusPanel->getPosition() + at + lark::Vec2(buttonStart, 24));
    levelStr->setPosition(
        at + lark::Vec2(buttonStart + btnEditName->getContentSize().width + NAME_GAP, 0));
    // The factor 0.8 repeats the scale given to levelStr in buildStatusCorner, because the content
    // size is the unscaled one. Change the two together.
    levelLabel->setPosition(levelStr->getPosition() +
                            lark::Vec2(levelStr->getContentSize().width * 0.8f + 3, 0));
}

void ZvSceneSelector::showStatusPtsIcon(bool show) {
    pointsMark->setVisible(show);
    // updateStatuInfo calls this repeatedly, so the former pulse is stopped and the size restored
    // first; otherwise pulses would pile up on the mark.
    pointsMark->stopActionByTag(PULSE_TAG);
    pointsMark->setScale(1.0f);
    if (show) {
        pointsMark->runAction(pulseForever(0.8f, 0.5f, 0.3f));
    }
}

// Reacts as soon as the finger goes down and ignores the later touch events, so one tap gives one
// press. The real work waits for the press animation to end.
void ZvSceneSelector::onStageBoxClicked(lark::Ref* sender, lark::Widget::TouchEventType type) {
    auto* box = static_cast<lark::Node*>(sender);
    if (type != lark::Widget::TouchEventType::BEGAN || box->getTag() < 0) {
        return;
    }
    playClick();
    int stage = box->getTag();
    if (stage == selectedStage) {
        ZvInputHold::holdOn(this, keyListener);  // the stage starts once the box is pressed in
    }
    // A new tap replaces a press still running on the same box, together with its pending
    // callback. Two quick taps within the 0.15 s therefore count as one.
    box->stopActionByTag(PULSE_TAG + 1);
    lark::Action* press = lark::Sequence::create(
        lark::ScaleTo::create(0.1f, 0.9f), lark::ScaleTo::create(0.05f, 1.0f),
        lark::CallFunc::create([this, stage] { onClickTagGameBtn(stage); }));
    press->setTag(PULSE_TAG + 1);
    box->runAction(press);
}

// Runs after the press animation and compares with the selection as it is now. Tapping stage 4
// while 2 is selected just moves the marker; tapping 4 again starts it.
void ZvSceneSelector::onClickTagGameBtn(int stage) {
    if (stage == selectedStage) {
        startTagStage();
        return;
    }
    selectedStage = stage;
    updateStageSels();
}

void ZvSceneSelector::startTagStage() {
    // createPlayScene takes no argument, so mode and stage are stored in the game data before the
    // battle is created.
    datas()->setCurGameMode(GAME_MODE_STAGE);
    datas()->setTargetStage(selectedStage);
    SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
    if (SceneManager::getInstance()->getCurrentScene() == this) {
        // The start button also comes through here without having taken a hold, so letGo can run
        // with no holdOn before it.
        ZvInputHold::letGo(this);  // the battle could not be made: the selector stays
    }
}

void ZvSceneSelector::menuStartGameCallback(lark::Ref*) {
    playClick();
    startTagStage();
}

void ZvSceneSelector::flipToItemPage(int page) {
    // The maximum keeps the upper bound from falling below 0 when there are no pages, which
    // std::clamp does not allow. Thanks to the clamp callers can pass the current page plus or
    // minus one unchecked: -1 becomes 0.
    int last = std::max(0, int(pageView->getPages().size()) - 1);
    pageView->scrollToPage(size_t(std::clamp(page, 0, last)));
}

void ZvSceneSelector::menuPrevPageCallback(lark::Ref*) {
    playClick();
    flipToItemPage(int(pageView->getCurrentPageIndex()) - 1);
}

void ZvSceneSelector::menuNextPageCallback(lark::Ref*) {
    playClick();
    flipToItemPage(int(pageView->getCurrentPageIndex()) + 1);
}

void ZvSceneSelector::menuPageTabCallback(lark::Ref* sender) {
    playClick();
    flipToItemPage(static_cast<lark::Node*>(sender)->getTag());
    updateItemsPageTabs();  // a tapped tab shows its look again after the menu let go of it
}

void ZvSceneSelector::pageViewEvent(lark::Ref*, int eventType) {
    if (eventType == int(lark::PageView::EventType::TURNING)) {
        updateItemsPageTabs();
    }
}

// Leaving through the back button calls this directly, and onExit calls it as well, so it has to
// stay harmless when run twice.
void ZvSceneSelector::cleanUpScene() {
    stopAllActions();
    pause();
}

void ZvSceneSelector::onEnter() {
    BaseScene::onEnter();
}

void ZvSceneSelector::onExit() {
    cleanUpScene();
    BaseScene::onExit();
}

void ZvSceneSelector::menuBackCallback(lark::Ref*) {
    playClick();
    cleanUpScene();
    SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
}

void ZvSceneSelector::backKeyPressed() {
    // The back key takes the same way out as the button, click sound included. The null sender is
    // fine because the callback does not use it.
    menuBackCallback(nullptr);
}

// Shared by the face button and the inventory button. The key listener is handed over as the
// opener's, and this scene is set as delegate before the page is shown, so that
// inventorySceneDismissed is called on it. If the page cannot be created, the selector simply
// stays as it is.
void ZvSceneSelector::openInventory() {
    if (ZvInventoryScene* bag = ZvInventoryScene::createSceneLayer(nullptr)) {
        bag->setDelegate(this);
        bag->showUpPage(keyListener);
        addChild(bag, 98);
    }
}

void ZvSceneSelector::inventorySceneDismissed() {
    // The corner shows copies of the saved values, so they are read again after the player has
    // been in the inventory.
    updateStatuInfo();
}

void ZvSceneSelector::menuStatusBtnCallback(lark::Ref*) {
    playClick();
    openInventory();
}

void ZvSceneSelector::menuInventoryBtnCallback(lark::Ref*) {
    playClick();
    openInventory();
}

void ZvSceneSelector::menuStoreBtnCallback(lark::Ref*) {
    playClick();
    if (ZvStoreScene* store = ZvStoreScene::createSceneLayer(nullptr)) {
        store->setDelegate(this);
        store->showStorePage(keyListener);
        addChild(store, 99);
    }
}

void ZvSceneSelector::menuChangeNameBtnCallback(lark::Ref*) {
    playClick();
    ZvTextInputDlg* dlg = ZvTextInputDlg::showTextInputer(
        StringTable::getInstance()->getRC("rs_txt_input_alert"), this, 99,
        [this](const std::string& name) { onChangePlayerName(name); }, keyListener);
    // The dialog opens with the present name in it; the entered text arrives later in
    // onChangePlayerName.
    dlg->setDefaultText(datas()->getPlayerName());
}

// An empty entry changes nothing. Otherwise the cleaned name is stored and the corner laid out
// again, since a name of another width moves the edit button and the level. The hint about
// permitted characters comes before the last check, so the player sees it even when the old name
// stays.
void ZvSceneSelector::onChangePlayerName(const std::string& name) {
    if (name.empty()) {
        return;
    }
    const std::string kept = ZvGameUtils::checkPlayerName(name);
    if (kept != name) {
        // Characters a name cannot hold were dropped: say which ones it may hold.
        ZvGameShared::getInstance()->showToastInfos(
            StringTable::getInstance()->getRC("rs_txt_name_rule").c_str(), this, NAME_RULE_SECONDS);
    }
    // True when the entry has no ASCII letter or digit: "--" is refused, while "A-1" goes on.
    // Bytes from 0x80 up, as in UTF-8 text, are ruled out first because isalnum judges them by
    // locale. The cast to unsigned char is needed since isalnum is undefined for negative values
    // other than EOF.
    const bool nothingAllowed = std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && std::isalnum(static_cast<unsigned char>(c));
    });
    if (nothingAllowed) {
        return;  // the old name stays rather than a stand-in the player never chose
    }
    datas()->setPlayerName(kept);
    updateStatuInfo();
}
