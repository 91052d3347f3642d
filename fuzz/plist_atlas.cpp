// Property lists, and atlases read from them into the sprite frame cache.
#include "FuzzSupport.h"
#include "engine/platform/PlistReader.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lark::Value root = lark::PlistReader::parse(fuzz::asText(data, size));
    // A document whose root is not a map skips the cache and goes straight to the end of the
    // frame.
    if (root.getType() == lark::Value::Type::MAP) {
        lark::SpriteFrameCache* cache = lark::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithDictionary(root.asValueMap(), nullptr, "fuzz.plist");
        cache->getSpriteFrameByName("frame.png");
        // The cache is shared between calls, so this input's frames are taken out under the name
        // they were added with.
        cache->removeSpriteFramesFromFile("fuzz.plist");
    }
    fuzz::endFrame();
    return 0;
}
