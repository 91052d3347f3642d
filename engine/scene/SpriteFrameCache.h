// Sprite frames by name, added and removed one atlas (".plist" sheet) at a time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace lark {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    /// Adds every frame of an atlas; its picture is "metadata/textureFileName", looked up next
    /// to the ".plist". Loading the same atlas twice does nothing. A missing sheet is logged
    /// once and listed in the run report.
    void addSpriteFramesWithFile(const std::string& plist);
    /// Adds an atlas already read, with its texture (which may be null when it is missing).
    void addSpriteFramesWithDictionary(const ValueMap& atlas, Texture2D* texture,
                                       const std::string& plist = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame of that name, or null (callers that need it report it missing).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    /// Removes the frames the atlas added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    /// Drops the frames no sprite or animation uses any more.
    void removeUnusedSpriteFrames();

  private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> framesByAtlas_;
};

}  // namespace lark
