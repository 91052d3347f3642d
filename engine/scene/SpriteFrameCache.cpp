/*
 * Reads atlas sheets into named sprite frames and keeps track of which sheet brought which name.
 * addSpriteFramesWithFile finds the sheet and its texture, then addSpriteFramesWithDictionary
 * turns the entries into frames and passes them to hold. frames_ owns one reference per copy,
 * while framesByAtlas_ lists the names of each sheet and doubles as the record of loaded sheets.
 * The two maps may differ in one direction: a listed name can be absent from frames_, but a name
 * present in frames_ has at least one copy.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"

namespace lark {

namespace {
// Atlas geometry is written as "{x,y}" and "{{x,y},{w,h}}".
Vec2 parseVec2(const std::string& text) {
    // sscanf leaves unmatched values alone, so empty or malformed text yields zeros and a cut-off
    // "{5" yields (5,0). Spaces in the format match any amount of white space, including none.
    float x = 0, y = 0;
    std::sscanf(text.c_str(), " { %f , %f }", &x, &y);
    return Vec2(x, y);
}

Size parseSize(const std::string& text) {
    Vec2 v = parseVec2(text);
    return Size(v.x, v.y);
}

Rect parseRect(const std::string& text) {
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h);
    return Rect(x, y, w, h);
}

// Keeps the trailing slash so a file name can be appended directly: "ui/page.plist" gives "ui/",
// and a bare name gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

SpriteFrame* frameFromEntry(const ValueMap& entry, Texture2D* texture) {
    auto text = [&entry](const char* key) {
        auto found = entry.find(key);
        return found == entry.end() ? std::string() : found->second.asString();
    };
    Rect rect = parseRect(text("frame"));
    bool rotated = entry.contains("rotated") && entry.at("rotated").asBool();
    Vec2 offset = parseVec2(text("offset"));
    // Without a source size the frame counts as untrimmed, since its original size then equals its
    // rectangle.
    Size original = entry.contains("sourceSize") ? parseSize(text("sourceSize")) : rect.size;
    return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created on first use and never deleted, so no destructor runs for it at program exit.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) {
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    ValueMap atlas = path.empty() ? ValueMap() : files->getValueMapFromFile(path);
    if (!atlas.contains("frames")) {
        // Returning before framesByAtlas_ gains an entry leaves the sheet unloaded, so a later
        // call tries again.
        MissingAssets::getInstance().report(plist);
        return;
    }
    std::string textureName;
    if (auto meta = atlas.find("metadata"); meta != atlas.end()) {
        const ValueMap& metadata = meta->second.asValueMap();
        if (auto name = metadata.find("textureFileName"); name != metadata.end()) {
            textureName = name->second.asString();
        }
    }
    if (textureName.empty()) {
        // Sheets without metadata name their picture after themselves.
        textureName = plist.substr(0, plist.rfind('.')) + ".png";
        // Only the file name is kept, because the folder is added below: "ui/page.plist" becomes
        // "ui/page.png" and then "page.png".
        textureName = textureName.substr(textureName.rfind('/') + 1);
    }
    std::string besidePlist = folderOf(path) + textureName;
    // The picture beside the sheet wins; otherwise the bare name goes through the texture cache's
    // own search. A null result is passed on, and the frames then carry sizes but no texture.
    Texture2D* texture = files->isFileExist(besidePlist)
                             ? TextureCache::getInstance()->addImage(besidePlist)
                             : TextureCache::getInstance()->addImage(textureName);
    addSpriteFramesWithDictionary(atlas, texture, plist);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& atlas, Texture2D* texture,
                                                     const std::string& plist) {
    auto frames = atlas.find("frames");
    if (frames == atlas.end()) {
        return;
    }
    // Indexing creates the entry even when the sheet has no frames, which marks it as loaded.
    // Adding under the same name again appends repeated names; that is harmless on removal, as the
    // second release finds nothing.
    std::vector<std::string>& names = framesByAtlas_[plist];
    for (const auto& [name, entry] : frames->second.asValueMap()) {
        hold(name, plist, frameFromEntry(entry.asValueMap(), texture));
        names.push_back(name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesByAtlas_.contains(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    hold(name, "", frame);
}

void SpriteFrameCache::hold(const std::string& name, const std::string& atlas, SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Retained before the old copy is released: if the same frame is added again, the release
    // could otherwise drop its last reference.
    frame->retain();
    // A second copy from the same holder replaces the first and becomes the one handed out.
    release(name, atlas);
    frames_[name].push_back({atlas, frame});
}

void SpriteFrameCache::release(const std::string& name, const std::string& atlas) {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        return;
    }
    std::vector<Holding>& holdings = found->second;
    // The predicate also gives back the cache's reference, so each copy is released exactly when
    // its entry leaves the list.
    std::erase_if(holdings, [&atlas](const Holding& h) {
        if (h.atlas != atlas) {
            return false;
        }
        h.frame->release();
        return true;
    });
    // An empty list must not stay behind, since getSpriteFrameByName takes back() of whatever list
    // it finds.
    if (holdings.empty()) {
        frames_.erase(found);
    }
}

void SpriteFrameCache::releaseAll(const std::vector<Holding>& holdings) {
    for (const Holding& h : holdings) {
        h.frame->release();
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    // The caller gets no reference of its own and must retain the frame to keep it past its
    // removal from the cache.
    return found == frames_.end() ? nullptr : found->second.back().frame;
}

std::vector<std::string> SpriteFrameCache::getAtlasesHoldingFrame(const std::string& name) const {
    std::vector<std::string> atlases;
    if (auto found = frames_.find(name); found != frames_.end()) {
        for (const Holding& h : found->second) {
            atlases.push_back(h.atlas);
        }
    }
    return atlases;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto atlas = framesByAtlas_.find(plist);
    if (atlas == framesByAtlas_.end()) {
        return;
    }
    for (const std::string& name : atlas->second) {
        // Copies of the same name from other sheets stay. If this sheet's copy was the last in the
        // list, the one added before it is handed out from now on.
        release(name, plist);
    }
    framesByAtlas_.erase(atlas);
}

void SpriteFrameCache::unloadSpriteFramesFromFile(const std::string& plist) {
    // Looked up first, because the removal erases the list of names that leads to the texture.
    Texture2D* texture = textureOfAtlas(plist);
    removeSpriteFramesFromFile(plist);
    // The cache's own reference keeps the texture alive up to here.
    if (texture && !isTextureHeld(texture)) {
        TextureCache::getInstance()->removeTexture(texture);
    }
}

Texture2D* SpriteFrameCache::textureOfAtlas(const std::string& plist) const {
    auto atlas = framesByAtlas_.find(plist);
    if (atlas == framesByAtlas_.end()) {
        return nullptr;
    }
    // A sheet's frames are made with one shared texture, so the first copy that has one answers
    // for the sheet. Names already removed on their own are skipped.
    for (const std::string& name : atlas->second) {
        auto found = frames_.find(name);
        if (found == frames_.end()) {
            continue;
        }
        for (const Holding& h : found->second) {
            if (h.atlas == plist && h.frame->getTexture()) {
                return h.frame->getTexture();
            }
        }
    }
    return nullptr;
}

bool SpriteFrameCache::isTextureHeld(const Texture2D* texture) const {
    return std::any_of(frames_.begin(), frames_.end(), [texture](const auto& named) {
        return std::any_of(named.second.begin(), named.second.end(), [texture](const Holding& h) {
            return h.frame->getTexture() == texture;
        });
    });
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        return;
    }
    // Sheets that listed this name keep it in framesByAtlas_ and still count as loaded; the
    // lookups there tolerate the gap.
    releaseAll(found->second);
    frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (const auto& [name, holdings] : frames_) {
        releaseAll(holdings);
    }
    frames_.clear();
    framesByAtlas_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::set<std::string> removed;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Only the cache holds any copy of this name (each copy has just the cache's reference).
        bool unused = std::all_of(it->second.begin(), it->second.end(), [](const Holding& h) {
            return h.frame->getReferenceCount() == 1;
        });
        // A name goes or stays as a whole: with two copies, one of them shown by a sprite, both
        // are kept.
        if (unused) {
            removed.insert(it->first);
            releaseAll(it->second);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // An atlas that lost frames counts as not loaded, so adding it again brings them back.
    std::erase_if(framesByAtlas_, [&removed](const auto& atlas) {
        return std::any_of(atlas.second.begin(), atlas.second.end(),
                           [&removed](const std::string& name) { return removed.contains(name); });
    });
}

}  // namespace lark
