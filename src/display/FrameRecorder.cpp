/*
 * Each drawing call becomes one Command in commands_, its numbers packed into the six slots of v,
 * and replay() unpacks them into the target renderer in the same order. A replay swaps the list
 * into last_, against which sameAsLastDrawn() compares the next recording. beginFrame has to come
 * first, since it empties the list and clears replayed_. A command holds a texture's name and not
 * its pixels, so the texture must still exist when the frame is replayed.
 */
#include "display/FrameRecorder.h"

#include <algorithm>
#include <utility>

namespace lumeno {

// Doubles are compared exactly, so a shift by a fraction of a pixel counts as a change. Slots of v
// that a kind does not use are zero, which lets all six be compared whatever the kind.
bool FrameRecorder::Command::operator==(const Command& o) const {
  return kind == o.kind && smooth == o.smooth && rgb == o.rgb && texture == o.texture &&
         std::equal(std::begin(v), std::end(v), std::begin(o.v)) && t.a == o.t.a && t.b == o.t.b && t.c == o.t.c &&
         t.d == o.t.d && t.tx == o.t.tx && t.ty == o.t.ty;
}

bool FrameRecorder::sameAsLastDrawn() const {
  // The upload count catches new pixels behind an unchanged texture name, which the commands alone
  // cannot show.
  return lastValid_ && lastUploads_ == target_.textureUploadCount() && commands_ == last_;
}

void FrameRecorder::replay() {
  // Drawn again without a new recording (a window that lost its picture),
  // the frame is the one replayed last.
  const std::vector<Command>& frame = replayed_ ? last_ : commands_;
  for (const Command& c : frame) {
    switch (c.kind) {
      // Sizes went into v as doubles, which hold any 32-bit int exactly, so the cast back loses
      // nothing.
      case Kind::Begin: target_.beginFrame(int(c.v[0]), int(c.v[1])); break;
      case Kind::Texture: target_.drawTexture(c.texture, c.v[0], c.v[1], c.t, c.smooth, c.v[2]); break;
      case Kind::Rect: target_.fillRect(c.v[0], c.v[1], c.v[2], c.v[3], c.rgb, c.v[4], c.t); break;
      case Kind::Disc: target_.fillDisc(c.v[0], c.v[1], c.v[2], c.rgb, c.v[3], c.t); break;
      case Kind::Line: target_.drawLine(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.rgb, c.v[5], c.t); break;
      case Kind::Clip: target_.setClipRect(int(c.v[0]), int(c.v[1]), int(c.v[2]), int(c.v[3])); break;
      case Kind::NoClip: target_.clearClipRect(); break;
    }
  }
  target_.endFrame();
  // Swapping avoids a copy and leaves commands_ with the older list's storage for beginFrame to
  // reuse. From here on commands_ holds an outdated frame, which is why a second replay reads
  // last_.
  if (!replayed_) std::swap(last_, commands_);
  replayed_ = true;
  lastValid_ = true;
  // Read after drawing, so uploads made up to this point do not make the next frame look changed.
  lastUploads_ = target_.textureUploadCount();
}

platform::Texture2D FrameRecorder::createTexture(const platform::Picture& picture) {
  return target_.createTexture(picture);
}

void FrameRecorder::updateTexture(platform::Texture2D texture, const platform::Picture& picture) {
  target_.updateTexture(texture, picture);
}

void FrameRecorder::releaseTexture(platform::Texture2D texture) {
  target_.releaseTexture(texture);
  // A texture name may come back for another picture.
  lastValid_ = false;
}

void FrameRecorder::beginFrame(int windowWidth, int windowHeight) {
  replayed_ = false;
  commands_.clear();
  commands_.push_back({Kind::Begin, false, 0, 0, {double(windowWidth), double(windowHeight)}, {}});
}

void FrameRecorder::drawTexture(platform::Texture2D texture, double width, double height,
                                const platform::Transform2D& transform, bool smooth, double alpha) {
  commands_.push_back({Kind::Texture, smooth, 0, texture, {width, height, alpha}, transform});
}

void FrameRecorder::fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                             const platform::Transform2D& transform) {
  commands_.push_back({Kind::Rect, false, rgb, 0, {x, y, width, height, alpha}, transform});
}

void FrameRecorder::fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                             const platform::Transform2D& transform) {
  commands_.push_back({Kind::Disc, false, rgb, 0, {centreX, centreY, radius, alpha}, transform});
}

void FrameRecorder::drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb,
                             double alpha, const platform::Transform2D& transform) {
  commands_.push_back({Kind::Line, false, rgb, 0, {x0, y0, x1, y1, lineWidth, alpha}, transform});
}

void FrameRecorder::setClipRect(int x, int y, int width, int height) {
  commands_.push_back({Kind::Clip, false, 0, 0, {double(x), double(y), double(width), double(height)}, {}});
}

void FrameRecorder::clearClipRect() { commands_.push_back({Kind::NoClip, false, 0, 0, {}, {}}); }

}  // namespace lumeno
