#pragma once
// AnswerFeedback: how a block shows the verdict on an answer, the same in
// every lesson that asks. A right answer turns the block a warm yellow and
// makes it hop once; a wrong one turns it a deep red and shakes it from side
// to side, and then it looks as it did before. The colours differ in hue and
// in brightness (yellow is bright, red dark, the usual teal in between), and
// the two motions differ as well, so the verdict can be told apart without
// telling colours apart.
//
// A motion is counted in frames of the scene's tick (step() once a frame).
// It moves only the drawn place (the translation of modelToWorld), never the
// block's logical position, so picking and the board's rules are untouched;
// its last frame puts the block back where it stands.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/Object3D.h"

namespace lumeno {

class AnswerFeedback {
 public:
  // 0xRRGGBB.
  static constexpr std::uint32_t RightColour = 0xFFD54F;
  static constexpr std::uint32_t WrongColour = 0xC62828;
  // How long each motion lasts, in frames (60 a second).
  static constexpr int HopFrames = 20;
  static constexpr int ShakeFrames = 24;
  // How far, in units of the block's drawn height (mesh size times its
  // vertical scale) and width: the hop's height, the shake's reach to each
  // side, and how often it swings there and back.
  static constexpr double HopHeight = 0.35;
  static constexpr double ShakeReach = 0.12;
  static constexpr int ShakeSwings = 3;

  // What a right block looks like once its hop is over.
  enum class Afterwards {
    AsBefore,   // as it looked before the answer (the quiz moves on)
    StaysRight, // the right colour for good (a word found)
  };

  // A right answer on `block`.
  void right(std::shared_ptr<render::Object3D> block, Afterwards afterwards = Afterwards::AsBefore);
  // A wrong answer on `block`.
  void wrong(std::shared_ptr<render::Object3D> block);
  // One frame of every motion under way.
  void step();
  // Every motion ends at once, each block left as its last frame leaves it.
  void finishAll();
  // True while a motion is under way on some block (on `block`).
  bool running() const { return !motions_.empty(); }
  bool running(const render::Object3D& block) const;

  // The right colour on a block for good, pressed or not (a placed letter,
  // a found word).
  static void markRight(render::Object3D& block);

 private:
  enum class Kind { Hop, Shake };
  struct Motion {
    std::shared_ptr<render::Object3D> block;
    Kind kind;
    Afterwards afterwards;
    int frame = 0;
    // The colours the block had before the verdict.
    glm::dvec4 diffuse, selection;
  };
  void begin(std::shared_ptr<render::Object3D> block, Kind kind, Afterwards afterwards, std::uint32_t colour);
  static void draw(const Motion& motion);
  static void end(Motion& motion);

  std::vector<Motion> motions_;
};

}  // namespace lumeno
