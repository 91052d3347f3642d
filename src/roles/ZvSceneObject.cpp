/*
 * Gives scenery kinds their shared behaviour: a started flag that guards start and stop, a sprite
 * builder and a reader for common picture keys. beginStart and beginStop report whether the state
 * really changed, so a derived class can add or remove its nodes once. The base update and
 * parseObjectKey do nothing until overridden.
 */
#include "roles/ZvSceneObject.h"

#include "data/ZvGameShared.h"
#include "engine/scene/Sprite.h"
#include "roles/ZvXmlFields.h"

ZvSceneObject::~ZvSceneObject() {
    // Kinds that own layer nodes stop themselves in their own destructors.
    started = false;
}

// A refused second start also keeps the first layer. beginStop leaves parentLayer set, so the
// pointer alone doesn't mean the object is started.
bool ZvSceneObject::beginStart(lark::Node* layer) {
    if (started) {
        return false;
    }
    started = true;
    parentLayer = layer;
    return true;
}

bool ZvSceneObject::beginStop() {
    if (!started) {
        return false;
    }
    started = false;
    return true;
}

void ZvSceneObject::startMapObject(lark::Node* layer) {
    beginStart(layer);
}

void ZvSceneObject::stopMapObject() {
    beginStop();
}

void ZvSceneObject::update(float /*dt*/) {}

void ZvSceneObject::parseObjectKey(const tinyxml2::XMLElement* /*key*/) {}

lark::Sprite* ZvSceneObject::placePicture(const std::string& name, int16_t imgSrc, float rotate,
                                          float scale, lark::Node* layer) const {
    lark::Sprite* sprite =
        imgSrc == 1 ? lark::Sprite::create(name) : lark::Sprite::createWithSpriteFrameName(name);
    sprite->setRotation(rotate);
    sprite->setScale(scale);
    sprite->setPosition(pos);
    if (layer) {
        // Without a layer the sprite comes back with no parent and z is not applied.
        layer->addChild(sprite, ZvGameShared::getSceneBgZ(z));
    }
    return sprite;
}

// True means the key's name matched, even if it had no text and the field kept its value.
bool ZvSceneObject::readPictureKey(const tinyxml2::XMLElement* key, float& rotate, float& scale,
                                   int16_t& imgSrc) {
    using F = ZvXmlFields;
    if (F::named(key, "rotate")) {
        F::readFloat(key, rotate);
    } else if (F::named(key, "scale")) {
        F::readFloat(key, scale);
    } else if (F::named(key, "imgsrc")) {
        F::readInt(key, imgSrc);
    } else {
        return false;
    }
    return true;
}
