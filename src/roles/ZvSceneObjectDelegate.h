// The battle as seen by its map objects; both operations keep their defaults.
#pragma once

#include <string>

class ZvSceneObject;

class ZvSceneObjectDelegate {
  public:
    virtual ~ZvSceneObjectDelegate() = default;
    virtual ZvSceneObject* getMapObjByID(int /*id*/) { return nullptr; }
    virtual void executeMapCmd(const std::string& /*command*/) {}
};
