// The save file as it lies on disk: any bytes where gdt.xml belongs, opened by the save store.
#include "FuzzSupport.h"
#include "save/ZvGameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratchFolder();
    fuzz::writeScratchFile("gdt.xml", fuzz::asText(data, size));
    ZvGameDataManager* store =
        ZvGameDataManager::create(fuzz::scratchFolder(), [] { return std::time_t{0}; });
    store->getIntegerForKey("level", 1);
    store->getDoubleForKey("last_bonus_time", 0.0);
    store->getStringForKey("stage_datas", "");
    fuzz::endFrame();
    return 0;
}
