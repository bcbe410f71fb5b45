#include "platform/testing/FakeRenderer2D.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lumeno::platform::testing {

Texture2D FakeRenderer2D::createTexture(const Picture& picture) {
  ++uploads;
  Texture2D t = next_++;
  textures[t] = picture;
  return t;
}

void FakeRenderer2D::updateTexture(Texture2D texture, const Picture& picture) {
  ++uploads;
  textures[texture] = picture;
}

void FakeRenderer2D::beginFrame(int windowWidth, int windowHeight) {
  calls.clear();
  frameWidth = windowWidth;
  frameHeight = windowHeight;
}

void FakeRenderer2D::drawTexture(Texture2D texture, double width, double height, const Transform2D& transform,
                                 bool smooth, double alpha) {
  calls.push_back(Call{Call::Kind::Texture, texture, 0, 0, width, height, 0, alpha, smooth, transform});
}

void FakeRenderer2D::fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                              const Transform2D& transform) {
  calls.push_back(Call{Call::Kind::Rect, 0, x, y, width, height, rgb, alpha, true, transform});
}

void FakeRenderer2D::fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                              const Transform2D& transform) {
  // x and y hold the centre, not a corner, and the size is the diameter: radius 5 at (10, 10) is
  // stored as 10, 10, 10, 10.
  calls.push_back(Call{Call::Kind::Disc, 0, centreX, centreY, radius * 2, radius * 2, rgb, alpha, true, transform});
}

void FakeRenderer2D::drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb,
                              double alpha, const Transform2D& transform) {
  // Width and height hold the signed step to the end point: a line from (10, 4) to (2, 9) stores
  // -8 and 5. The line width itself is not kept; smooth only tells whether it was above 0.
  calls.push_back(Call{Call::Kind::Line, 0, x0, y0, x1 - x0, y1 - y0, rgb, alpha, lineWidth > 0, transform});
}

void FakeRenderer2D::setClipRect(int x, int y, int width, int height) {
  calls.push_back(Call{Call::Kind::Clip, 0, double(x), double(y), double(width), double(height), 0, 1, true, {}});
}

void FakeRenderer2D::clearClipRect() { calls.push_back(Call{Call::Kind::ClearClip, 0, 0, 0, 0, 0, 0, 1, true, {}}); }

namespace {
// Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
// counts once.
int countCodePoints(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

double FakeTextRasterizer::measureWidth(const FontStyle& style, std::string_view utf8) {
  return countCodePoints(utf8) * style.size * charWidth;
}

double FakeTextRasterizer::caretOffset(const FontStyle& style, std::string_view utf8, std::size_t index) {
  bool hebrew = false, latin = false;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    hebrew = hebrew || b == 0xD6 || b == 0xD7;
    latin = latin || (b < 0x80 && std::isalpha(b));
  }
  const double before = measureWidth(style, utf8.substr(0, std::min(index, utf8.size())));
  return hebrew && !latin ? measureWidth(style, utf8) - before : before;
}

Picture FakeTextRasterizer::renderLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb) {
  ++renders;
  rendered.push_back(Rendered{std::string(utf8), style, rgb, {}});
  return Picture(static_cast<int>(std::ceil(measureWidth(style, utf8))),
                 static_cast<int>(std::ceil(lineHeight(style))));
}

Picture FakeTextRasterizer::renderMarkedLine(const FontStyle& style, std::string_view utf8, std::uint32_t rgb,
                                             const std::vector<ColouredMarks>& marks) {
  Picture picture = renderLine(style, utf8, rgb);
  rendered.back().marks = marks;
  return picture;
}

}  // namespace lumeno::platform::testing
