// Catalog files: the first byte picks the file (md, fm, sl, pl or rd.dat), the rest is its text.
#include "FuzzSupport.h"
#include "data/ZvCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string text = fuzz::asText(data + 1, size - 1);
    ZvCatalog catalog;
    switch (data[0] % 5) {
        case 0:
            catalog.loadStageInfos(text);
            break;
        case 1:
            catalog.loadFreeModeInfos(text);
            break;
        case 2:
            catalog.loadStoreItemInfos(text);
            break;
        case 3:
            catalog.loadPropsItemInfos(text);
            break;
        default:
            catalog.loadRoleDataInfos(text);
            break;
    }
    fuzz::endFrame();
    return 0;
}
