// Scene files of the battle maps: the map objects, their blends and hit shapes, the horizon,
// the spawn line and the sheets to preload, read as a battle reads them.
#include "FuzzSupport.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleMap.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::useGameAssets();
    std::string path = fuzz::writeScratchFile("scene.xml", fuzz::asText(data, size));
    ZvBattleField field;
    field.mapLayer = lark::Node::create();
    {
        ZvBattleMap map(field, nullptr);
        map.loadSceneInfo(path.c_str());
    }
    fuzz::endFrame();
    return 0;
}
