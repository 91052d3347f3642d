/*
 * Builds a sprite and a list of frames from the parsed keys, then runs that list on the sprite
 * under one fixed tag. The keys have to be read before the start, because the frame names, count
 * and timing are taken there. Stopping drops both sprite and list, so playing does nothing until
 * the next start.
 */
#include "roles/ZvMapAnimat.h"

#include <cstdio>

#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "roles/ZvXmlFields.h"

ZvMapAnimat::~ZvMapAnimat() {
    stopMapObject();
    lark::safeAssign(animation, static_cast<lark::Animation*>(nullptr));
}

std::string ZvMapAnimat::frameName(int number) const {
    char name[256];
    // A prefix of "flag_" and number 3 give "flag_3.png"; names are cut at 255 characters.
    std::snprintf(name, sizeof(name), "%s%d.png", aniPrefix.c_str(), number);
    return name;
}

void ZvMapAnimat::startMapObject(lark::Node* layer) {
    if (!beginStart(layer)) {
        return;
    }
    sprite = placePicture(frameName(startFrm), imgSrc, rotate, scale, layer);
    // This reference keeps the pointer valid even if the layer lets the sprite go first;
    // stopMapObject gives it back.
    sprite->retain();
    lark::Animation* frames = lark::Animation::create();
    frames->setDelayPerUnit(frmDpf);
    frames->setRestoreOriginalFrame(false);  // rests on its last picture
    // With startFrm 2 and frmCount 3 the frames are 2, 3 and 4.
    for (int k = startFrm; k < startFrm + frmCount; ++k) {
        if (imgSrc == 1) {
            frames->addSpriteFrameWithFile(frameName(k));
        } else if (auto* frame =
                       lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(k))) {
            // A sheet frame that is not in the cache is skipped, which leaves the animation
            // shorter than frmCount.
            frames->addSpriteFrame(frame);
        }
    }
    lark::safeAssign(animation, frames);
    if (autoPlay) {
        playAnimate();
    }
}

void ZvMapAnimat::stopMapObject() {
    if (!beginStop()) {
        return;
    }
    lark::safeAssign(animation, static_cast<lark::Animation*>(nullptr));
    if (sprite) {
        sprite->removeFromParentAndCleanup(true);
        sprite->release();
        sprite = nullptr;
    }
}

void ZvMapAnimat::playAnimate() {
    // Without this a second call would run two animations on the same sprite.
    stopAnimate();
    if (!sprite || !animation) {
        return;
    }
    lark::Action* play = nullptr;
    if (loops > 0) {
        animation->setLoops(static_cast<unsigned>(loops));
        play = lark::Animate::create(animation);
    } else {
        // One pass per Animate, since RepeatForever does the looping and an earlier call may have
        // left a higher count.
        animation->setLoops(1);
        play = lark::RepeatForever::create(lark::Animate::create(animation));
    }
    play->setTag(kAnimateTag);
    sprite->runAction(play);
}

void ZvMapAnimat::stopAnimate() {
    if (sprite) {
        sprite->stopActionByTag(kAnimateTag);
    }
}

void ZvMapAnimat::parseObjectKey(const tinyxml2::XMLElement* key) {
    using F = ZvXmlFields;
    if (readPictureKey(key, rotate, scale, imgSrc)) {
        return;
    }
    if (F::named(key, "aniprefix")) {
        F::readText(key, aniPrefix);
    } else if (F::named(key, "startfrm")) {
        F::readInt(key, startFrm);
    } else if (F::named(key, "frmcount")) {
        F::readInt(key, frmCount);
    } else if (F::named(key, "frmdpf")) {
        F::readFloat(key, frmDpf);
    } else if (F::named(key, "loops")) {
        F::readInt(key, loops);
    }
}
