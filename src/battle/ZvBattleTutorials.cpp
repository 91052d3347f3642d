/*
 * Each offer call turns a pending flag into a full-screen lesson and marks that lesson as seen
 * when it opens, not when it closes. Both lessons go through openTechLayer, which pauses the
 * battle and hooks up touch and keys, and then they add looping pictures to the new layer. A touch
 * or key leads to closeTechLayer, which resumes the battle at once while the layer is still
 * fading; techLayer_ stays set until that fade ends. Until attach has run, both flags are false
 * and the offers do nothing.
 */
#include "battle/ZvBattleTutorials.h"

#include <algorithm>

#include "battle/ZvBattleKeys.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "save/ZvGameDatas.h"

using namespace lark;

void ZvBattleTutorials::attach(Node* host, const Size& win) {
    host_ = host;
    winWidth_ = win.width;
    winHeight_ = win.height;
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // Read from the save once; from here on the offers test only these copies, which keeps an
    // offer repeated at each tick cheap.
    aimTechPending_ = !datas->getIsTechAim();
    propsTechPending_ = !datas->getIsTechProps();
}

void ZvBattleTutorials::offerAimTutorial() {
    if (!aimTechPending_) {
        return;
    }
    // Cleared first, so an offer on a later tick returns at the top and cannot open the lesson
    // again over itself.
    aimTechPending_ = false;
    ZvGameDatas::getInstance()->setIsTechAim(true);
    showTechAimOp();
}

// The slot position is used as it stands for a child of the layer, which lies at the host's
// origin, so it must be given in the host's coordinates.
void ZvBattleTutorials::offerPropsTutorial(const Vec2& slotPos) {
    if (!propsTechPending_) {
        return;
    }
    propsTechPending_ = false;
    ZvGameDatas::getInstance()->setIsTechProps(true);
    showTechPropsOp(slotPos);
}

void ZvBattleTutorials::openTechLayer() {
    // A layer still up or still fading goes at once, without a fade, so that two never lie over
    // each other.
    if (techLayer_) {
        techLayer_->removeFromParentAndCleanup(true);
        techLayer_ = nullptr;
    }
    if (pauseBattle) {
        pauseBattle();
    }
    techLayer_ = Layer::create();
    techLayer_->setPosition(Vec2(0.0f, 0.0f));
    // The veil and pictures are children, so without the cascade the fades run on the layer would
    // not reach them. The opacity starts at 0 for the FadeIn at the end.
    techLayer_->setCascadeOpacityEnabled(true);
    techLayer_->setOpacity(0);
    host_->addChild(techLayer_, 105);
    LayerColor* veil = LayerColor::create(Color4B{0, 0, 0, 75}, winWidth_, winHeight_);
    veil->setAnchorPoint(Vec2(0.0f, 0.0f));
    veil->setPosition(Vec2(0.0f, 0.0f));
    techLayer_->addChild(veil, -1);

    auto* listener = EventListenerTouchOneByOne::create();
    // Together with the true returned from onTechLayerTouchBegan, this keeps the touch that closes
    // the layer from also acting on the battle below.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTechLayerTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, techLayer_);
    // The battle under it is paused, keys and all: the layer hears them itself. What draws
    // the bow or goes back closes it, as a touch does.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int keyCode, Event* event) {
        if (keyCode == KEY_CODE_BACK || ZvBattleKeys::isDrawKey(keyCode)) {
            // The press is used up here: closing resumes the battle at once, and the same key
            // could otherwise go on to listeners behind the layer.
            event->stopPropagation();
            closeTechLayer();
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, techLayer_);
    techLayer_->runAction(FadeIn::create(0.5f));
}

bool ZvBattleTutorials::onTechLayerTouchBegan(Touch*, Event*) {
    if (!techLayer_) {
        return false;
    }
    closeTechLayer();
    return true;
}

void ZvBattleTutorials::closeTechLayer() {
    if (!techLayer_) {
        return;
    }
    // The callback keeps its own pointer because techLayer_ could name another layer by the time
    // the fade ends. The member is cleared before the layer is removed, so it is not left pointing
    // at a removed node.
    Layer* layer = techLayer_;
    // Within the first half second the fade-in is still running, and it would go on setting the
    // opacity against the fade-out.
    layer->stopAllActions();
    layer->runAction(Sequence::create(FadeOut::create(0.3f), CallFunc::create([this, layer] {
                                          if (techLayer_ == layer) {
                                              techLayer_ = nullptr;
                                          }
                                          layer->removeFromParentAndCleanup(true);
                                      }),
                                      nullptr));
    if (resumeBattle) {
        resumeBattle();
    }
}

void ZvBattleTutorials::showTechAimOp() {
    openTechLayer();
    Sprite* text =
        Sprite::create(ZvGameShared::getInstance()->getResNameML("helps/help_txt_aim_oprate"));
    text->setPosition(Vec2(winWidth_ / 2.0f, 200.0f));
    techLayer_->addChild(text);
    Sprite* wheel = Sprite::create("helps/help_aim_wheel.png");
    wheel->setPosition(Vec2(winWidth_ / 2.0f, 450.0f));
    techLayer_->addChild(wheel);
    Sprite* centre = Sprite::create("helps/help_aim_center.png");
    // The centre is a child of the wheel, so c and the moves around it count from the wheel's
    // corner, while m counts in the layer.
    const Vec2 c(wheel->getContentSize().width / 2.0f, wheel->getContentSize().height / 2.0f);
    centre->setPosition(c);
    wheel->addChild(centre);
    Sprite* hand = Sprite::create("helps/help_hand_img.png");
    hand->setAnchorPoint(Vec2(0.2f, 1.0f));
    hand->setPosition(
        Vec2(centre->getContentSize().width / 2.0f, centre->getContentSize().height / 2.0f));
    centre->addChild(hand);
    Sprite* mark = Sprite::create("helps/help_aim_mark.png");
    const Vec2 m(winWidth_ / 2.0f, 700.0f);
    mark->setPosition(m);
    techLayer_->addChild(mark);

    // Both loops take 4 seconds, 1 out to the left, 2 across and 1 back, so the two swing in step:
    // 100 points of the centre go with 150 of the mark. A change to one timing has to be made in
    // both.
    centre->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.0f, c + Vec2(-100.0f, 0.0f)), MoveTo::create(2.0f, c + Vec2(100.0f, 0.0f)),
        MoveTo::create(1.0f, c), nullptr)));
    mark->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.0f, m + Vec2(-150.0f, 0.0f)), MoveTo::create(2.0f, m + Vec2(150.0f, 0.0f)),
        MoveTo::create(1.0f, m), nullptr)));
    text->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1.0f, 133), FadeTo::create(1.0f, 255), nullptr)));
}

void ZvBattleTutorials::showTechPropsOp(const Vec2& slotPos) {
    openTechLayer();
    Sprite* text =
        Sprite::create(ZvGameShared::getInstance()->getResNameML("helps/help_txt_use_props"));
    // Left of the bag, but never past the screen's left edge: a card wider than 440 points
    // moves right as far as it must.
    const float margin = 8.0f;
    // A card 400 points wide stays at 220; one 500 wide moves to 258, which leaves its left edge
    // at 8. The move begins past a width of 424.
    text->setPosition(Vec2(std::max(220.0f, text->getContentSize().width / 2.0f + margin), 300.0f));
    techLayer_->addChild(text);
    Sprite* pointer = Sprite::create("helps/help_arrow01.png");
    // The middle of the right edge sits on the slot, and the rotation turns the picture about that
    // point.
    pointer->setAnchorPoint(Vec2(1.0f, 0.5f));
    pointer->setPosition(slotPos);
    pointer->setRotation(30.0f);
    techLayer_->addChild(pointer);
    const Size size = pointer->getContentSize();
    // In the pointer's own space s is that same end, so the hand, as its child, slides along the
    // tilted picture and needs no angle of its own.
    const Vec2 s(size.width, size.height / 2.0f);
    Sprite* hand = Sprite::create("helps/help_hand_img.png");
    hand->setAnchorPoint(Vec2(0.2f, 1.0f));
    hand->setPosition(s);
    // Unseen and at scale 1.5 is also how the loop below ends, so the first round looks like the
    // later ones.
    hand->setOpacity(0);
    hand->setScale(1.5f);
    pointer->addChild(hand);
    // One round takes 2.1 seconds: 0.3 to appear, 1 to slide, 0.3 to vanish, and 0.5 to go back to
    // the start unseen.
    hand->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.3f, 1.0f), FadeIn::create(0.3f), nullptr),
                         EaseOut::create(MoveTo::create(1.0f, s + Vec2(-size.width, 0.0f)), 2.0f),
                         Spawn::create(ScaleTo::create(0.3f, 1.5f), FadeOut::create(0.3f), nullptr),
                         MoveTo::create(0.5f, s), nullptr)));
    text->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1.0f, 133), FadeTo::create(1.0f, 255), nullptr)));
}
