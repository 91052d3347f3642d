// A renderer that draws nothing and counts what it was asked to draw, for headless runs and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/render/Renderer.h"

namespace lark {

/// Draws nothing; counts what it was asked to draw so tests can see the traversal.
class NullRenderer : public Renderer {
  public:
    void drawQuads(const Texture2D*, BlendFunc, ProgramState*, const Quad*, size_t count) override {
        quadCount += count;
    }
    void drawTriangles(const Texture2D*, BlendFunc, ProgramState*, const Vertex*, size_t,
                       const uint16_t*, size_t indexCount) override {
        triangleCount += indexCount / 3;
    }
    void drawCustom(std::function<void()> command) override { command(); }
    void flush() override {}

    size_t quadCount = 0;
    size_t triangleCount = 0;
};

}  // namespace lark
