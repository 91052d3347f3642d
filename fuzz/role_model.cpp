// Role models ("el.dat"): models, actions, blend frames and their hit shapes.
#include "FuzzSupport.h"
#include "roles/ZvRoleModelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZvRoleModelMap table;
    ZvRoleModelReader::loadRoleModels(fuzz::asText(data, size), table);
    ZvRoleModelReader::releaseRoleModels(table);
    fuzz::endFrame();
    return 0;
}
