// The battle map: reads a stage's scene file (the map objects, the horizon, the spawn line, the
// sky and background and the sheets to preload), lays out the scenery and its obstacles in the
// field's map layer, and drifts the clouds. The scene tells it which file and when a frame
// passes; its obstacles join the field's collidables.
#pragma once

#include <string>
#include <vector>

#include "data/ZvRefList.h"
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLElement;
}

namespace lark {
class Node;
class Sprite;
}  // namespace lark

class ZvBattleField;
class ZvMapBlendShape;
class ZvSceneObject;
class ZvSceneObjectDelegate;

class ZvBattleMap {
  public:
    /// `objectDelegate` is given to every map object read.
    ZvBattleMap(ZvBattleField& field, ZvSceneObjectDelegate* objectDelegate);
    ~ZvBattleMap();

    void setWinWidth(float winWidth) { winWidth_ = winWidth; }
    void loadSceneInfo(const char* file);
    void parseSceneObjectNodeData(const tinyxml2::XMLElement* element);
    void parseBaseItemInfo(const tinyxml2::XMLElement* element, ZvSceneObject* obj);
    void releaseSceneObjList();
    /// The sky, the background and the clouds, into the map layer.
    void startScenery();
    /// Starts every map object; the obstacles become collidables.
    void startObjects();
    void initClouds();
    /// One frame: every map object, then the clouds.
    void update(float dt);
    void onCloudsMove(float dt);
    /// Puts a loose node (a bomb in flight) at the drawing depth of its ground position.
    static void updateElementViewInScene(lark::Node* node);

    const std::vector<ZvSceneObject*>& getSceneObjects() const { return sceneObjects_.items(); }
    float getHorizon() const { return horizon_; }
    const lark::Vec2& getSpawnRange() const { return spawnRange_; }

  private:
    void syncMapSheets();
    ZvSceneObject* makeSceneObject(int type);

    ZvBattleField& field_;
    ZvSceneObjectDelegate* objectDelegate_;
    float winWidth_ = 640.0f;
    ZvRefList<lark::Sprite> clouds_;
    ZvRefList<ZvSceneObject> sceneObjects_;
    ZvRefList<ZvMapBlendShape> blendShapes_;
    float horizon_ = 0.0f;
    lark::Vec2 spawnRange_;
    std::string bgImage_;
    std::string skyImage_;
    std::string preloads_;
};
