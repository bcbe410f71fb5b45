#pragma once
// The 2D renderer on OpenGL ES 3.0: every draw of a frame becomes quads in
// one streamed vertex buffer, drawn in order by one shader, with a new draw
// call only where the GL texture or the clip changes (unsmoothed pictures
// fetch their nearest texel in the shader, so filtering is no GL state). Pictures
// up to 512 x 512 share atlas pages of 1024 x 1024 (each framed by a copy of
// its edge texels, so that filtering at its border is as with a texture of
// its own), which lets a screen of controls go out in a few draw calls.
// Textures are kept premultiplied, so that filtering does not darken soft
// edges, and blended with (1, 1 - source alpha) over framebuffer 0. Discs are quads whose
// edge the shader smooths over one pixel; lines are quads with round ends.
//
// It needs the window's GL context to be current whenever it is called, and
// sets every piece of GL state it relies on at each beginFrame, since the 3D
// view of the same frame changes them.

#include <cstdint>
#include <unordered_map>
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
  int liveTextureCount() const override { return static_cast<int>(entries_.size()); }

  // Draw calls issued since the start (for benchmarks).
  long drawCallCount() const { return drawCalls_; }
  // Atlas pages that hold pictures now; a page that empties is given back.
  int atlasPageCount() const;

  // The pixels of framebuffer 0 in the window rectangle (x, y, width, height)
  // with y from the top, as an opaque picture; for tests that look at a frame
  // before it is swapped.
  static Picture readPixels(int x, int y, int width, int height, int windowHeight);

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float mode;  // 0 textured, 3 textured unsmoothed, 1 solid, 2 disc
  };
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // with the 1-texel frame
  };
  struct Entry {
    unsigned gl = 0;
    int page = -1;  // -1: a texture of its own
    Region region;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };
  struct Page {
    unsigned gl = 0;  // 0: given back when it emptied; made again when a picture needs it
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    std::vector<Region> freeRegions;
    int live = 0;  // pictures placed on it
  };
  void makePage(Page& page);
  bool ensureSetUp();
  // Premultiplied pixels of `picture` in scratch_, framed when `frame`.
  void preparePixels(const Picture& picture, bool frame);
  void uploadOwn(Entry& entry, const Picture& picture, bool fresh);
  bool placeInAtlas(Entry& entry, int width, int height);
  void uploadToAtlas(Entry& entry, const Picture& picture);
  void freeRegion(const Entry& entry);
  void quad(const Transform2D& t, double x0, double y0, double x1, double y1, float u0, float v0, float u1,
            float v1, const std::uint8_t colour[4], float mode);
  void disc(const Transform2D& t, double cx, double cy, double r, const std::uint8_t colour[4]);
  void flush();

  bool setUp_ = false;
  bool failed_ = false;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  unsigned sampler_ = 0;  // bilinear, clamped to the edge
  int viewLocation_ = -1, textureLocation_ = -1;
  int maxTextureSize_ = 2048;
  int windowHeight_ = 0;
  std::vector<Vertex> vertices_;
  unsigned batchTexture_ = 0;  // the GL texture of the quads waiting
  std::vector<std::uint8_t> scratch_;
  std::unordered_map<Texture2D, Entry> entries_;
  std::vector<Page> pages_;
  Texture2D nextTexture_ = 1;
  long uploads_ = 0;
  long drawCalls_ = 0;
};

}  // namespace lumeno::platform
