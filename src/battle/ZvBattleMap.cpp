/*
 * Reads a scene file into map objects, horizon, spawn range, picture names and preload list, then
 * builds the sky, background, clouds and obstacles from them. loadSceneInfo comes first, since
 * startScenery and startObjects use what it stored; after that update moves everything once a
 * frame. Map objects live in a reference-counted list, and the blend shapes among them stand in a
 * second list that mirrors what this map put into the field's collidables. That second list is how
 * releaseSceneObjList finds the nodes to take out again, so the two must change together.
 */
#include "battle/ZvBattleMap.h"

#include <tinyxml2.h>

#include <set>

#include "app/ZvGameUtils.h"
#include "battle/ZvBattleField.h"
#include "data/ZvCatalogParser.h"
#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "roles/ZvMapAnimat.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvMapImage.h"
#include "roles/ZvSceneObject.h"

using namespace lark;

namespace {

// GetText is passed on unchecked; parseBaseItemInfo has already returned for an element without
// text.
int readInt(const tinyxml2::XMLElement* e) {
    return ZvCatalogParser::toInt(e->GetText());
}
float readFloat(const tinyxml2::XMLElement* e) {
    return static_cast<float>(ZvCatalogParser::toDouble(e->GetText()));
}

}  // namespace

ZvBattleMap::ZvBattleMap(ZvBattleField& field, ZvSceneObjectDelegate* objectDelegate)
    : field_(field), objectDelegate_(objectDelegate) {}

// Reaches into the field's collidables, so the field must outlive the map.
ZvBattleMap::~ZvBattleMap() {
    releaseSceneObjList();
}

// Replaces the current map. The old nodes and objects go before the file is read, so a missing,
// empty or malformed file leaves a map without objects, while the horizon, spawn range, picture
// names and preload list keep their earlier values. The same holds for each single element the new
// file leaves out.
void ZvBattleMap::loadSceneInfo(const char* file) {
    field_.mapLayer->removeAllChildrenWithCleanup(true);
    releaseSceneObjList();
    const std::string text = FileUtils::getInstance()->getStringFromFile(
        FileUtils::getInstance()->fullPathForFilename(file ? file : ""));
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        return;
    }
    ZvGameShared* shared = ZvGameShared::getInstance();
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        const char* value = e->GetText();
        // Tested before the text check because this element holds child elements, not text, and
        // would be skipped as empty.
        if (name == "scene_objs") {
            parseSceneObjectNodeData(e);
        } else if (!value) {
            continue;  // an element without text changes nothing
        } else if (name == "gnd_line") {
            horizon_ = static_cast<float>(ZvCatalogParser::toDouble(value));
            // The shared copy has to follow horizon_, so both are set together.
            shared->groundY = horizon_;
        } else if (name == "def_sx") {
            spawnRange_.x = static_cast<float>(ZvCatalogParser::toDouble(value));
        } else if (name == "def_ex") {
            spawnRange_.y = static_cast<float>(ZvCatalogParser::toDouble(value));
        } else if (name == "bg_img") {
            bgImage_ = value;
        } else if (name == "sky_img") {
            skyImage_ = value;
        } else if (name == "preloads") {
            preloads_ = value;
        }
    }
    // Runs once after the loop, when the preload list is final wherever it stood in the file.
    syncMapSheets();
}

// Makes the shared set of map sheets match preloads_, removing what the new map doesn't name
// before adding what it does. A sheet that both maps name is not removed in between.
void ZvBattleMap::syncMapSheets() {
    std::set<std::string> wanted;
    size_t start = 0;
    // Splits at semicolons and drops empty parts: "a;;b;" gives a.plist and b.plist. After a
    // trailing semicolon start equals the size, which substr still accepts and answers with an
    // empty part.
    while (!preloads_.empty() && start <= preloads_.size()) {
        const size_t end = preloads_.find(';', start);
        const std::string part =
            preloads_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) {
            wanted.insert(part + ".plist");
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    ZvGameShared* shared = ZvGameShared::getInstance();
    // Taken as a copy, so removing sheets can't disturb the loop that walks them.
    const std::set<std::string> loaded = shared->getMapResFiles();
    for (const std::string& sheet : loaded) {
        if (!wanted.count(sheet)) {
            shared->removeMapResFile(sheet.c_str());
        }
    }
    for (const std::string& sheet : wanted) {
        shared->addMapResFile(sheet.c_str());
    }
}

void ZvBattleMap::parseBaseItemInfo(const tinyxml2::XMLElement* e, ZvSceneObject* obj) {
    const std::string key = e->Name();
    if (!e->GetText()) {
        return;
    }
    if (key == "id") {
        obj->id = readInt(e);
    } else if (key == "x") {
        obj->pos.x = readFloat(e);
    } else if (key == "y") {
        obj->pos.y = readFloat(e);
    } else if (key == "z") {
        obj->z = readInt(e);
    }
}

// Appends to the object list without clearing it; loadSceneInfo does that beforehand.
void ZvBattleMap::parseSceneObjectNodeData(const tinyxml2::XMLElement* element) {
    for (const tinyxml2::XMLElement* e = element->FirstChildElement("scene_obj"); e;
         e = e->NextSiblingElement("scene_obj")) {
        // An object without a type cannot be told apart: it is skipped like an unknown type.
        if (!e->Attribute("t")) {
            continue;
        }
        const int type = ZvCatalogParser::toInt(e->Attribute("t"));
        ZvSceneObject* object = makeSceneObject(type);
        if (!object) {
            continue;
        }
        for (const tinyxml2::XMLElement* key = e->FirstChildElement(); key;
             key = key->NextSiblingElement()) {
            // Every key goes to the common reader first and then, for a derived type, to the
            // object itself, so a subclass also sees id, x, y and z.
            parseBaseItemInfo(key, object);
            if (type != SO_TYPE_BASE) {
                object->parseObjectKey(key);
            }
        }
        // A base object is built and read but never listed, so it is neither started nor updated.
        if (type != SO_TYPE_BASE) {
            sceneObjects_.pushBack(object);
        }
        // Drops the reference that came with `new`. A listed object lives on through the list's
        // own reference; a base object ends here.
        object->release();
    }
}

// The caller owns the returned reference and must release it. An unknown type gives null.
ZvSceneObject* ZvBattleMap::makeSceneObject(int type) {
    ZvSceneObject* object = nullptr;
    switch (type) {
        case SO_TYPE_BASE:
            object = new ZvSceneObject();
            break;
        case SO_TYPE_IMAGE:
            object = new ZvMapImage();
            break;
        case SO_TYPE_ANIMAT:
            object = new ZvMapAnimat();
            break;
        case SO_TYPE_BLEND_SHAPE:
            object = new ZvMapBlendShape();
            break;
        default:
            return nullptr;
    }
    object->setDelegate(objectDelegate_);
    return object;
}

void ZvBattleMap::releaseSceneObjList() {
    for (ZvMapBlendShape* shape : blendShapes_) {
        // The node is reached through its shape, so this has to happen before the lists let go of
        // the shapes. It must be the same node that startObjects added.
        field_.collidables.erase(shape->getBlendNode());
    }
    blendShapes_.clear();
    sceneObjects_.clear();
}

// Uses winWidth_ to centre both pictures, so setWinWidth has to be called earlier. The sky hangs
// from its top edge and the background stands on its bottom edge. The clouds share depth 0 with
// the sky and are added after it, while the background lies at 5.
void ZvBattleMap::startScenery() {
    Node* layer = field_.mapLayer;
    Sprite* sky = Sprite::create(skyImage_);
    sky->setAnchorPoint(Vec2(0.5f, 1.0f));
    sky->setPosition(Vec2(winWidth_ / 2.0f, 1136.0f));
    layer->addChild(sky, 0);
    Sprite* background = Sprite::create(bgImage_);
    background->setAnchorPoint(Vec2(0.5f, 0.0f));
    background->setPosition(Vec2(winWidth_ / 2.0f, 0.0f));
    layer->addChild(background, 5);
    initClouds();
}

void ZvBattleMap::startObjects() {
    for (ZvSceneObject* object : sceneObjects_) {
        object->startMapObject(field_.mapLayer);
        if (object->getSoType() == SO_TYPE_BLEND_SHAPE) {
            // The cast relies on the type matching the class that makeSceneObject chose for it.
            auto* shape = static_cast<ZvMapBlendShape*>(object);
            blendShapes_.pushBack(shape);
            field_.collidables.pushBack(shape->getBlendNode());
        }
    }
}

void ZvBattleMap::initClouds() {
    clouds_.clear();
    float x = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Sprite* cloud = Sprite::create("sbg_cloud_1_0.png");
        cloud->setScale(static_cast<float>(ZvGameUtils::getRandomInt(90, 100)) / 100.0f);
        const float y = static_cast<float>(ZvGameUtils::getRandomInt(0, 200) + 952);
        // The offsets add up, so the clouds keep 200 to 400 points between them. The third starts
        // somewhere from 600 to 1200 and may have to drift in from beyond the right edge.
        x += static_cast<float>(ZvGameUtils::getRandomInt(200, 400));
        cloud->setPosition(Vec2(x, y));
        cloud->setTag(ZvGameUtils::getRandomInt(5, 10));  // its speed, points per second
        field_.mapLayer->addChild(cloud, 0);
        clouds_.pushBack(cloud);
    }
}

void ZvBattleMap::update(float dt) {
    for (ZvSceneObject* object : sceneObjects_) {
        object->update(dt);
    }
    onCloudsMove(dt);
}

void ZvBattleMap::onCloudsMove(float dt) {
    for (Sprite* cloud : clouds_) {
        Vec2 p = cloud->getPosition();
        p.x -= static_cast<float>(cloud->getTag()) * dt;
        // The 100 points on either side let a cloud leave and return out of sight. At a width of
        // 640 it re-enters at 740 and needs 84 seconds for the 840 points at speed 10, 168 at
        // speed 5.
        if (p.x < -100.0f) {
            p.x = winWidth_ + 100.0f;
        }
        cloud->setPosition(p);
    }
}

// Sets the order once from the current y, so it has to be called again whenever the node has
// moved.
void ZvBattleMap::updateElementViewInScene(Node* node) {
    node->setLocalZOrder(
        ZvGameShared::getSceneFgZ(static_cast<int>(ZvGameShared::getZbyY(node->getPositionY()))));
}
