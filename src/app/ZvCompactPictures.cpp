/*
 * Keeps the file names in one list, built on the first call and shared by later ones, and passes
 * each to the texture cache with the 4444 format.
 */
#include "app/ZvCompactPictures.h"

#include "engine/scene/TextureCache.h"

const std::vector<std::string>& ZvCompactPictures::fileNames() {
    static const std::vector<std::string> names = {
        "en_raider.png", "en_runner.png", "en_guard.png",   "en_bowman.png",
        "en_brute.png",  "en_thief.png",  "mp_scenery.png",
    };
    return names;
}

void ZvCompactPictures::registerWith(lark::TextureCache& cache) {
    for (const std::string& name : fileNames()) {
        cache.setDeviceFormat(name, lark::DeviceFormat::Rgba4444);
    }
}
