// Reads XML property lists (".plist") into engine values: dict, array, string, integer, real,
// true/false, date and data (kept as their text).
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace lark {

class PlistReader {
  public:
    /// The root object of the document; a null Value when the text is not a property list.
    static Value parse(const std::string& xml);
};

}  // namespace lark
