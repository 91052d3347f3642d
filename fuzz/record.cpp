// Input records (--replay): every line read as the replaying device reads it.
#include <sstream>

#include "FuzzSupport.h"
#include "engine/app/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(fuzz::asText(data, size));
    std::string line;
    while (lark::InputRecording::readLine(in, line) != lark::InputRecording::LineRead::End) {
        lark::InputRecording::parseFrameSizeLine(line);
        lark::InputRecording::parseLine(line);
    }
    return 0;
}
