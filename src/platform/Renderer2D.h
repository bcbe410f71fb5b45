#pragma once
// Draws the 2D display over the whole window, after the 3D view of the frame.
// Coordinates are window pixels from the top-left corner. Pictures are
// straight-alpha RGBA; the backend blends them over what is already drawn.

#include <cstdint>

#include "platform/Picture.h"

namespace lumeno::platform {

using Texture2D = std::uint32_t;  // 0 is "none"

// Maps local (x, y) to window (a*x + c*y + tx, b*x + d*y + ty).
struct Transform2D {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

class Renderer2D {
 public:
  virtual ~Renderer2D() = default;

  // Textures for pictures and rendered text; they live until released.
  virtual Texture2D createTexture(const Picture& picture) = 0;
  virtual void updateTexture(Texture2D texture, const Picture& picture) = 0;
  virtual void releaseTexture(Texture2D texture) = 0;

  // Starts the 2D pass of a frame over a window of the given size.
  virtual void beginFrame(int windowWidth, int windowHeight) = 0;
  // The texture's whole picture on the rectangle (0, 0, width, height) in local
  // coordinates; smoothed (bilinear) or not (nearest); alpha multiplies.
  virtual void drawTexture(Texture2D texture, double width, double height, const Transform2D& transform,
                           bool smooth, double alpha) = 0;
  // A filled rectangle, disc or line in local coordinates; colours 0xRRGGBB.
  virtual void fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                        const Transform2D& transform) = 0;
  virtual void fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                        const Transform2D& transform) = 0;
  virtual void drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb,
                        double alpha, const Transform2D& transform) = 0;
  // Limits the following draws to the window rectangle (x, y, width, height),
  // in whole pixels, until the clip is cleared or set again. A frame starts
  // without a clip.
  virtual void setClipRect(int x, int y, int width, int height) = 0;
  virtual void clearClipRect() = 0;
  // Ends the 2D pass; everything drawn since beginFrame is on framebuffer 0.
  virtual void endFrame() = 0;

  // How many texture uploads (create or update) have happened; lets a test see
  // that a frame with unchanged content uploads nothing.
  virtual long textureUploadCount() const = 0;
  // How many textures are made and not yet released.
  virtual int liveTextureCount() const = 0;
};

}  // namespace lumeno::platform
