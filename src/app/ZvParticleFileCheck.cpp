/*
 * Checks the ".plist" files lying directly in one folder and turns each fault into a "file: why"
 * line. The parser adds its own faults to a list per file, and the lookups of picture and frame
 * add to the same list. Frames are looked up in the sprite frame cache, so the sheets have to be
 * loaded before the call.
 */
#include "app/ZvParticleFileCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/particle/ParticleDefinition.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

std::vector<std::string> ZvParticleFileCheck::run(const std::string& assetsRoot,
                                                  const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(fs::path(assetsRoot) / folder, error)) {
        if (entry.path().extension() == ".plist") {
            files.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());  // the report reads the same on every machine
    lark::FileUtils* fileUtils = lark::FileUtils::getInstance();
    for (const std::string& file : files) {
        lark::ParticleDefinition definition;
        std::vector<std::string> faults;
        if (lark::ParticleDefinition::parse(fileUtils->getValueMapFromFile(file), definition,
                                            faults)) {
            // The references are looked up only once the definition has parsed; after a failed
            // parse the parser's faults stand alone.
            if (!definition.texture.empty() && !fileUtils->isFileExist(definition.texture)) {
                faults.push_back("picture \"" + definition.texture + "\" not found");
            }
            if (!definition.spriteFrame.empty() &&
                !lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                    definition.spriteFrame)) {
                faults.push_back("frame \"" + definition.spriteFrame + "\" is in no loaded sheet");
            }
        }
        for (const std::string& fault : faults) {
            problems.push_back(file + ": " + fault);
        }
    }
    return problems;
}
