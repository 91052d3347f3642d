// A small window on SDL's offscreen driver whose pixels render tests read back. The design
// area is the whole surface, one point per pixel, so probe points are easy to reason about.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/SdlBackend.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace lark::testing {

class OffscreenSurface : public ::testing::Test {
  protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        WindowConfig config;
        config.size = Size(kSize, kSize);
        std::unique_ptr<SdlBackend> window = SdlBackend::create(config);
        ASSERT_NE(window, nullptr) << "the offscreen GL ES surface is needed to test drawing";
        backend_ = window.get();
        // The director owns the device, so nodes that draw off screen find this renderer.
        Director::getInstance()->setBackend(std::move(window));
        backend_->setViewport(Rect(0, 0, kSize, kSize), Size(kSize, kSize));
        backend_->beginFrame();
    }
    void TearDown() override {
        backend_ = nullptr;
        Director::getInstance()->reset();
    }

    GLRenderer& renderer() { return backend_->getGLRenderer(); }

    /// The colour at a design point (y up), after everything queued is drawn.
    Color4B pixelAt(float x, float y) {
        renderer().flush();
        auto rgba = renderer().readPixels(int(x), kSize - 1 - int(y), 1, 1);
        return Color4B{rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    /// An axis-aligned quad covering [x0, x1] x [y0, y1] with the whole texture on it.
    static Quad rectQuad(float x0, float y0, float x1, float y1, Color4B color = {}) {
        Quad q;
        q.tl = {Vec2(x0, y1), color, Vec2(0, 0)};
        q.bl = {Vec2(x0, y0), color, Vec2(0, 1)};
        q.tr = {Vec2(x1, y1), color, Vec2(1, 0)};
        q.br = {Vec2(x1, y0), color, Vec2(1, 1)};
        return q;
    }

    /// The colour of texel (`column`, `row`) of `texture`, stretched over the whole surface
    /// with blending off.
    Color4B drawnTexel(Texture2D* texture, int column, int row) {
        Quad quad = rectQuad(0, 0, kSize, kSize, Color4B{255, 255, 255, 255});
        for (Vertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            corner->texCoord = Vec2((float(column) + 0.5f) / float(texture->getPixelsWide()),
                                    (float(row) + 0.5f) / float(texture->getPixelsHigh()));
        }
        renderer().drawQuads(texture, BlendFunc::DISABLE, nullptr, &quad, 1);
        return pixelAt(50, 50);
    }

    SdlBackend* backend_ = nullptr;
};

/// The first column of `row` whose pixel is opaque in `rgba` (`wide` pixels a row); -1 if none.
inline int firstOpaqueColumn(const std::vector<uint8_t>& rgba, int wide, int row) {
    for (int column = 0; column < wide; ++column) {
        if (rgba[(size_t(row) * size_t(wide) + size_t(column)) * 4 + 3] == 255) {
            return column;
        }
    }
    return -1;
}

/// Colours match within a rounding step or two of the blending arithmetic.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") wanted (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
           << ")";
}

}  // namespace lark::testing
