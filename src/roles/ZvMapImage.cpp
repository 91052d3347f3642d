#include "roles/ZvMapImage.h"

#include "engine/scene/Sprite.h"
#include "roles/ZvXmlFields.h"

void ZvMapImage::startMapObject(lark::Node* layer) {
    if (!beginStart(layer)) {
        return;
    }
    sprite = placePicture(imgName, imgSrc, rotate, scale, layer);
}

void ZvMapImage::stopMapObject() {
    // The picture stays on the layer, which goes with the battle scene.
    beginStop();
}

void ZvMapImage::parseObjectKey(const tinyxml2::XMLElement* key) {
    if (!readPictureKey(key, rotate, scale, imgSrc) && ZvXmlFields::named(key, "imgname")) {
        ZvXmlFields::readText(key, imgName);
    }
}
