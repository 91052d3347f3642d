// Bitmap font descriptions (".fnt" text), and the lookups labels make on them.
#include "FuzzSupport.h"
#include "engine/text/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lark::BMFontConfiguration font = lark::BMFontConfiguration::parse(fuzz::asText(data, size), "");
    for (uint32_t c : {32u, 48u, 65u, 0x5F13u}) {
        font.findGlyph(c);
        font.getKerning(c, 65u);
    }
    return 0;
}
