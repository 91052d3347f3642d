// Fills printf-style texts from the string tables with integers. The texts are data, not code:
// one is formatted only when its conversions are exactly the integers given, otherwise it is
// shown as it stands, so a broken string table can never crash the game.
#pragma once

#include <initializer_list>
#include <string>

class ZvSafeFormat {
  public:
    /// `format` filled with `values` (each conversion a %d or %i, "%%" for a percent sign), or
    /// `format` unchanged when its conversions do not match.
    static std::string formatInts(const std::string& format, std::initializer_list<int> values);
};
