// How a texture's pixels are held on the device, and the conversion from the premultiplied
// RGBA8 every picture decodes to. RGBA 4:4:4:4 halves a picture's room on the device; it
// suits pictures drawn smaller than their pixels (sheets of sprites seen at the field's scale,
// where minification hides the dither), not gradients drawn at scale 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lark {

enum class DeviceFormat {
    Rgba8888,  ///< 4 bytes a pixel, as decoded
    Rgba4444,  ///< 2 bytes a pixel, one 16-bit word each: red in the top 4 bits, alpha lowest
};

class PixelConverter {
  public:
    static size_t bytesPerPixel(DeviceFormat format) {
        return format == DeviceFormat::Rgba4444 ? 2 : 4;
    }

    /// `rows` rows of premultiplied RGBA8, `width` pixels each, whose first row is row
    /// `firstRow` of the picture, as 4:4:4:4 words (native byte order, as GL reads
    /// GL_UNSIGNED_SHORT_4_4_4_4). An ordered dither keyed on the pixel's place in the whole
    /// picture keeps the average colour of flat areas; bands converted apart join without a
    /// seam. 0 and 255 stay exact, and colour never rises above alpha (the same threshold for
    /// all four channels of a pixel keeps their order), so edges do not glow when blended.
    static std::vector<uint8_t> toRgba4444(const uint8_t* rgba, int width, int rows, int firstRow);
};

}  // namespace lark
