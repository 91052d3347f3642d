// Frame names defined twice in the sprite sheets. Pages carry copies of the common frames they
// use, which is fine while every copy draws the same; a name defined twice in one sheet (the
// loader keeps only one) or by two sheets that can be loaded together with a different size or
// offset (the picture shown would depend on which sheet came last) is a fault.
#pragma once

#include <set>
#include <string>
#include <vector>

class ZvSheetNameCheck {
  public:
    /// Every such name among the sheets under `assetsRoot`, one line each.
    static std::vector<std::string> run(const std::string& assetsRoot);
    /// Every frame name some sheet under `assetsRoot` defines.
    static std::set<std::string> frameNames(const std::string& assetsRoot);
};
