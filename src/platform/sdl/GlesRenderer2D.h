#pragma once
// The 2D renderer on OpenGL ES 3.0: every draw of a frame becomes quads in
// one streamed vertex buffer, drawn in order by one shader, with a new draw
// call only where the texture, its filtering or the clip changes. Textures
// are kept premultiplied, so that filtering does not darken soft edges, and
// blended with (1, 1 - source alpha) over framebuffer 0. Discs are quads whose
// edge the shader smooths over one pixel; lines are quads with round ends.
//
// It needs the window's GL context to be current whenever it is called, and
// sets every piece of GL state it relies on at each beginFrame, since the 3D
// view of the same frame changes them.

#include <cstdint>
#include <vector>

#include "platform/Renderer2D.h"

namespace lumeno::platform {

class GlesRenderer2D : public Renderer2D {
 public:
  GlesRenderer2D() = default;
  ~GlesRenderer2D() override;
  GlesRenderer2D(const GlesRenderer2D&) = delete;
  GlesRenderer2D& operator=(const GlesRenderer2D&) = delete;

  Texture2D createTexture(const Picture& picture) override;
  void updateTexture(Texture2D texture, const Picture& picture) override;
  void releaseTexture(Texture2D texture) override;
  void beginFrame(int windowWidth, int windowHeight) override;
  void drawTexture(Texture2D texture, double width, double height, const Transform2D& transform, bool smooth,
                   double alpha) override;
  void fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                const Transform2D& transform) override;
  void fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                const Transform2D& transform) override;
  void drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb, double alpha,
                const Transform2D& transform) override;
  void setClipRect(int x, int y, int width, int height) override;
  void clearClipRect() override;
  void endFrame() override;
  long textureUploadCount() const override { return uploads_; }

  // Draw calls issued since the start (for benchmarks).
  long drawCallCount() const { return drawCalls_; }

  // The pixels of framebuffer 0 in the window rectangle (x, y, width, height)
  // with y from the top, as an opaque picture; for tests that look at a frame
  // before it is swapped.
  static Picture readPixels(int x, int y, int width, int height, int windowHeight);

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float mode;  // 0 textured, 1 solid, 2 disc
  };
  bool ensureSetUp();
  void upload(unsigned texture, const Picture& picture, bool fresh);
  void quad(const Transform2D& t, double x0, double y0, double x1, double y1, float u0, float v0, float u1,
            float v1, const std::uint8_t colour[4], float mode);
  void disc(const Transform2D& t, double cx, double cy, double r, const std::uint8_t colour[4]);
  void flush();

  bool setUp_ = false;
  bool failed_ = false;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  unsigned samplers_[2] = {0, 0};  // nearest, linear
  int viewLocation_ = -1, textureLocation_ = -1;
  int maxTextureSize_ = 2048;
  int windowHeight_ = 0;
  std::vector<Vertex> vertices_;
  Texture2D batchTexture_ = 0;
  bool batchSmooth_ = true;
  std::vector<std::uint8_t> scratch_;
  long uploads_ = 0;
  long drawCalls_ = 0;
};

}  // namespace lumeno::platform
