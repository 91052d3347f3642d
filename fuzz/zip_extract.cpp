// Zip archives: read into memory and extracted to files, without a password and with one.
#include "FuzzSupport.h"
#include "net/ZvZipUtility.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratchFolder();
    std::string path = fuzz::writeScratchFile("in.zip", fuzz::asText(data, size));
    ZvZipUtility* zip = ZvZipUtility::create();
    // The cast gives the list a single element type, which a bare nullptr beside a string literal
    // would not.
    for (const char* password : {static_cast<const char*>(nullptr), "secret"}) {
        if (zip->unzipOpenFile(path.c_str(), password)) {
            unsigned char* bytes = nullptr;
            unsigned long length = 0;
            if (zip->unzipFileToMemory(&bytes, &length)) {
                // The buffer is the caller's to release after a successful read.
                std::free(bytes);
            }
            zip->unzipFile((fuzz::scratchFolder() + "out/x").c_str(), true);
        }
        // Reached after a failed open too, because the same object is opened again with the next
        // password.
        zip->unzipCloseFile();
    }
    fuzz::endFrame();
    return 0;
}
