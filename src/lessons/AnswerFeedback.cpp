/*
 * Plays short verdict motions on blocks. right() and wrong() both go through begin(), which saves
 * the block's colours, paints it and draws frame 0; step() then advances each motion by one frame
 * until end() puts the drawn place back and settles the colours. motions_ holds at most one motion
 * per block and shares ownership of the block while it runs.
 */
#include "lessons/AnswerFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace lumeno {

void AnswerFeedback::right(std::shared_ptr<render::Object3D> block, Afterwards afterwards) {
  begin(std::move(block), Kind::Hop, afterwards, RightColour);
}

void AnswerFeedback::wrong(std::shared_ptr<render::Object3D> block) {
  begin(std::move(block), Kind::Shake, Afterwards::AsBefore, WrongColour);
}

bool AnswerFeedback::running(const render::Object3D& block) const {
  return std::any_of(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.block.get() == &block; });
}

void AnswerFeedback::begin(std::shared_ptr<render::Object3D> block, Kind kind, Afterwards afterwards,
                           std::uint32_t colour) {
  if (!block) return;
  Motion motion{block, kind, afterwards, 0, block->DiffuseColor, block->SelectionColor};
  // A new verdict on a block still moving starts over from how it looked
  // before the first one.
  const auto old = std::find_if(motions_.begin(), motions_.end(), [&](const Motion& m) { return m.block == block; });
  // The new motion has just saved the verdict's colour as the block's own, so the earlier saved
  // pair replaces it, read before the erase makes old invalid.
  if (old != motions_.end()) {
    motion.diffuse = old->diffuse;
    motion.selection = old->selection;
    motions_.erase(old);
  }
  // Selected or not, the block shows the verdict's colour.
  const glm::dvec4 look = render::Object3D::getColorVector(colour);
  block->DiffuseColor = look;
  block->SelectionColor = look;
  motions_.push_back(std::move(motion));
  draw(motions_.back());
}

void AnswerFeedback::step() {
  for (auto it = motions_.begin(); it != motions_.end();) {
    ++it->frame;
    const int frames = it->kind == Kind::Hop ? HopFrames : ShakeFrames;
    // The last frame is not drawn: a hop draws frames 0 to 19 and the 20th ends it. erase()
    // returns the next motion, so the loop must not advance as well.
    if (it->frame >= frames) {
      end(*it);
      it = motions_.erase(it);
      continue;
    }
    draw(*it);
    ++it;
  }
}

void AnswerFeedback::finishAll() {
  for (Motion& m : motions_) end(m);
  motions_.clear();
}

void AnswerFeedback::draw(const Motion& m) {
  render::Object3D& block = *m.block;
  // In the block's own drawn height and width (a word block is flat).
  double dx = 0, dy = 0;
  if (m.kind == Kind::Hop) {
    const double t = static_cast<double>(m.frame) / HopFrames;
    // At frame 10 of 20 the sine is 1 and the block stands 0.35 of its height up.
    dy = HopHeight * block.size() * block.scaleY * std::sin(std::numbers::pi * t);
  } else {
    const double t = static_cast<double>(m.frame) / ShakeFrames;
    // The factor 1 - t lets the swing die away: at frame 2 of 24 the sine is 1 and the shift is
    // 0.12 * 22/24 = 0.11 of the width.
    dx = ShakeReach * block.size() * block.scaleX * std::sin(2 * std::numbers::pi * ShakeSwings * t) * (1 - t);
  }
  block.modelToWorld[3].x = block.posX + dx;
  block.modelToWorld[3].y = block.posY + dy;
  block.modelToWorld[3].z = block.posZ;
}

void AnswerFeedback::end(Motion& m) {
  render::Object3D& block = *m.block;
  block.modelToWorld[3] = glm::dvec4(block.posX, block.posY, block.posZ, 1.0);
  if (m.afterwards == Afterwards::StaysRight) {
    markRight(block);
  } else {
    block.DiffuseColor = m.diffuse;
    block.SelectionColor = m.selection;
  }
  block.UnSelectObject();
}

void AnswerFeedback::markRight(render::Object3D& block) {
  const glm::dvec4 look = render::Object3D::getColorVector(RightColour);
  block.DiffuseColor = look;
  block.SelectionColor = look;
}

}  // namespace lumeno
