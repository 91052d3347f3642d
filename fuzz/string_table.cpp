// String tables: the input is the property list of both tables, read by key and formatted.
#include "FuzzSupport.h"
#include "data/StringTable.h"
#include "engine/platform/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lark::Value root = lark::PlistReader::parse(fuzz::asText(data, size));
    lark::ValueMap table =
        root.getType() == lark::Value::Type::MAP ? root.asValueMap() : lark::ValueMap();
    StringTable strings([] { return 0; }, [&table](const std::string&) { return table; });
    strings.getRC("rs_txt_neterror");
    strings.getFormattedRC("rs_txt_confirm_sell", {3, -2147483647 - 1, 2147483647});
    strings.getFormattedRC("rs_txt_stage", {1});
    strings.getString("st_tip_1");
    strings.getRandomString();
    return 0;
}
