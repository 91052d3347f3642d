// Sprite frames by name, added and removed one atlas (".plist" sheet) at a time. Several sheets
// may define the same name (a page's sheet carries copies of the common frames it uses): each
// sheet holds its own copy, the most recently added one is the one handed out, and removing a
// sheet drops only its copies, so a name stays while another loaded sheet still holds it.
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
    /// Adds a frame held by no sheet; it replaces an earlier one added the same way.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame of that name, or null (callers that need it report it missing).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    /// Removes the atlas's copies; a name another loaded atlas also defines stays, showing that
    /// atlas's copy.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// As removeSpriteFramesFromFile, and the texture cache lets the atlas's picture go unless
    /// another loaded atlas draws from it: it leaves memory and the device with the last sprite
    /// that shows one of its frames, not at the next scene switch. Asked for again, it is read
    /// and decoded anew.
    void unloadSpriteFramesFromFile(const std::string& plist);
    /// Removes the name whichever atlases hold it.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    /// Drops the frames no sprite or animation uses any more.
    void removeUnusedSpriteFrames();

    /// The loaded atlases that define `name`, oldest first ("" for a frame added on its own).
    std::vector<std::string> getAtlasesHoldingFrame(const std::string& name) const;

  private:
    SpriteFrameCache() = default;

    /// One atlas's copy of a named frame; the cache keeps one reference on `frame`.
    struct Holding {
        std::string atlas;
        SpriteFrame* frame;
    };
    void hold(const std::string& name, const std::string& atlas, SpriteFrame* frame);
    void release(const std::string& name, const std::string& atlas);
    /// Drops the cache's reference on every copy of one name (the caller forgets the list).
    static void releaseAll(const std::vector<Holding>& holdings);
    /// The picture an atlas's frames are cut from; null when none of them has one.
    Texture2D* textureOfAtlas(const std::string& plist) const;
    bool isTextureHeld(const Texture2D* texture) const;

    /// Per name, the copies of the loaded atlases in the order they were added; the last one is
    /// the frame handed out.
    std::map<std::string, std::vector<Holding>> frames_;
    std::map<std::string, std::vector<std::string>> framesByAtlas_;
};

}  // namespace lark
