// The pictures the device holds at 16 bits a pixel (RGBA 4:4:4:4, dithered) instead of 32:
// the raider sheets and the scenery sheet. Both are drawn at the field's view scale, smaller
// than their pixels, where the dither does not show, and together they are most of what a
// battle holds on the device. The HUD, the font, skies, grounds and menus are drawn at scale 1
// with gradients and stay as decoded.
#pragma once

#include <string>
#include <vector>

namespace lark {
class TextureCache;
}

class ZvCompactPictures {
  public:
    /// File names of the compact pictures.
    static const std::vector<std::string>& fileNames();
    /// Names them to `cache`, before any of them is asked for.
    static void registerWith(lark::TextureCache& cache);
};
