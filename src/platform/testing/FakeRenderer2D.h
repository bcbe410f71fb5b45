#pragma once
// Test 2D renderer and text rasterizer. The renderer records each frame's draw
// calls; the rasterizer measures every character (code point) as 0.5 x size
// wide (charWidth; a test may widen it to the width of a bold face), with an
// ascent of 0.9 x size and a line height of 1.15 x size, so text layout can be
// checked with plain arithmetic.

#include <map>
#include <string>
#include <vector>

#include "platform/Renderer2D.h"
#include "platform/TextRasterizer.h"

namespace lumeno::platform::testing {

class FakeRenderer2D : public Renderer2D {
 public:
  struct Call {
    enum class Kind { Texture, Rect, Disc, Line, Clip, ClearClip } kind;
    Texture2D texture = 0;
    double x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rgb = 0;
    double alpha = 1;
    bool smooth = true;
    Transform2D transform;
  };

  Texture2D createTexture(const Picture& picture) override;
  void updateTexture(Texture2D texture, const Picture& picture) override;
  void releaseTexture(Texture2D texture) override {
    textures.erase(texture);
    ++releases;
  }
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
  void endFrame() override { ++frames; }
  long textureUploadCount() const override { return uploads; }
  int liveTextureCount() const override { return static_cast<int>(textures.size()); }

  std::map<Texture2D, Picture> textures;
  std::vector<Call> calls;  // of the current (or last) frame
  int frames = 0;
  long uploads = 0;
  long releases = 0;
  int frameWidth = 0, frameHeight = 0;

 private:
  Texture2D next_ = 1;
};

class FakeTextRasterizer : public TextRasterizer {
 public:
  double measureWidth(const FontStyle& style, std::string_view utf8) override;
  double ascent(const FontStyle& style) override { return style.size * 0.9; }
  double lineHeight(const FontStyle& style) override { return style.size * 1.15; }
  Picture renderLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb) override;
  // A line with Hebrew and no Latin letters is drawn right to left, as the
  // real one draws it; every other line left to right.
  double caretOffset(const FontStyle& style, std::string_view utf8, std::size_t index) override;
  // Records the marks with the line.
  Picture renderMarkedLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb,
                           const std::vector<ColouredMarks>& marks) override;
  void closeFonts() override { ++fontsClosed; }
  int fontsClosed = 0;
  struct Rendered {
    std::string text;
    FontStyle style;
    std::uint32_t rgb = 0;
    std::vector<ColouredMarks> marks;
  };
  int renders = 0;
  std::vector<Rendered> rendered;  // every line rendered, in order
  double charWidth = 0.5;          // a character's width, in units of the size
};

}  // namespace lumeno::platform::testing
