#pragma once
// splash: scene 10, the first thing the app shows. Its music "sounds/s2.mp3"
// plays once while the 31 letters of the letter-name table fly out of the
// depth on small blocks over the backdrop bg2. Once the word-picture preload
// has finished (Globals.startGame), the splash fades its music out over 1000
// frames and then hands over to the main menu with Globals.NavigateScenes(0),
// exactly once. Once the preload has finished, a press or a key ends the
// fade at once and hands over; before that it takes no input. From the same
// moment a line at the foot of the view says so ("Press a key or click to go
// on"; "Tap to go on" on phones and tablets), white on a dark banner.
//
// Each block has a home depth z0 (its TargetPosition) drawn from [-30, -15);
// it starts 20 units deeper and comes 1 unit nearer every frame; a step that
// takes it beyond depth 2 puts it back to z0 instead.
//
// When no GPU context can be had the splash still runs its tick (without
// drawing), so the fade and the hand-over happen all the same.

#include <memory>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "content/TextureAssets.h"
#include "display/Shape.h"
#include "platform/Sound.h"
#include "render/Object3D.h"
#include "render/RenderedScene.h"

namespace lumeno {

class splash : public render::RenderedScene {
 public:
  // The fade: the music's volume falls by 1 / FadeFrames a frame.
  static constexpr int FadeFrames = 1000;
  // A block that would fly beyond this depth goes back to its home depth.
  static constexpr double FrontDepth = 2;
  // The 2D layer's size in layout pixels (a hidden frame holds it), which
  // the layer is stretched from to fit the view.
  static constexpr double LayoutWidth = 800;
  static constexpr double LayoutHeight = 480;

  // Keeps `globals` (which outlives the scene) and a copy of the letter names.
  // Nothing else happens until the splash is added to the stage.
  splash(Globals& globals, const std::vector<std::string>& letters);
  ~splash() override;

  Globals& globals;
  std::vector<std::string> Alef_Bet_Letters;

  // The backdrop (drawn first) and the letter blocks, once the context is ready.
  std::shared_ptr<render::Object3D> backdrop;
  std::vector<std::shared_ptr<render::Object3D>> blocks;

  // Frames of the fade so far (0 until startGame is seen), and the music's
  // volume, 1 - fadeFrame / FadeFrames.
  int fadeFrame() const { return fadeFrame_; }
  double volume() const { return volume_; }
  bool handedOver() const { return handedOver_; }

  // The line that says a press or a key goes on: its banner (in the layer,
  // hidden until the pictures are loaded and again after the hand-over)
  // with the words as its child.
  std::shared_ptr<Shape> goOnHint;

  // One step of a block's flight: depth + 1, or its home depth beyond FrontDepth.
  static double nextDepth(double depth, double homeDepth);

 protected:
  void onShown() override;
  void Create_objects() override;
  void onFrame() override;
  void onContextFailed(const platform::GpuError& error) override;

 private:
  void fly(render::Object3D& object);
  // A press or a key: hands over now when the pictures are loaded.
  void skip();
  void handOver();
  void dropMusic();
  // The banner centred at the foot of the layout, grown in a small window.
  void placeHint();
  // The words for a platform tag ("AND", "IOS", "PC"): a tap on the touch
  // platforms, a key or a click elsewhere.
  static std::string goOnWords(const std::string& platformTag);

  TextureAssets textures_;
  std::shared_ptr<platform::Sound> music_;
  std::shared_ptr<platform::SoundChannel> channel_;
  int fadeFrame_ = 0;
  double volume_ = 1;
  bool handedOver_ = false;
};

}  // namespace lumeno
