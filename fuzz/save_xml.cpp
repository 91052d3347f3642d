// The save document: the input is wrapped in a correctly encrypted archive, so every mutation
// reaches the XML reader and the player data that reads its keys.
#include "FuzzSupport.h"
#include "data/ZvCatalog.h"
#include "net/ZvZipUtility.h"
#include "save/ZvGameDataManager.h"
#include "save/ZvGameDatas.h"

namespace {

ZvCatalog& shippedCatalog() {
    static ZvCatalog* catalog = [] {
        fuzz::useGameAssets();
        auto* loaded = new ZvCatalog();
        loaded->loadStageFile();
        loaded->loadFreeModeFile();
        loaded->loadStoreItemFile();
        loaded->loadPropsItemFile();
        loaded->loadRoleDataFile();
        return loaded;
    }();
    return *catalog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZvCatalog& catalog = shippedCatalog();
    fuzz::clearScratchFolder();
    ZvZipUtility* zip = ZvZipUtility::create();
    std::string path = fuzz::scratchFolder() + "gdt.xml";
    if (zip->createZipFile(path.c_str(), MEADOW_SAVE_PASSWORD)) {
        zip->addFileToZipWithMemory(data, size, "gdt.xml");
    }
    zip->closeZipFile();
    ZvGameDataManager* store =
        ZvGameDataManager::create(fuzz::scratchFolder(), [] { return std::time_t{0}; });
    ZvGameDatas* datas = ZvGameDatas::createWith(store, catalog);
    datas->updateCurPlayerStatus();
    fuzz::endFrame();  // the player data's end is a checkpoint: it writes the save back
    return 0;
}
