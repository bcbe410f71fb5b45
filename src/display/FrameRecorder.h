#pragma once
// FrameRecorder: the stage's 2D pass, written down before it is drawn. The
// tree draws into the recorder; the stage then compares the frame with the
// one drawn last and replays it into the real renderer only when something
// differs. A still window (nothing moving, no pointer) so costs the
// software rasteriser nothing. Texture calls go straight through: they are
// the objects' own business, and an upload always counts as a change.

#include <cstdint>
#include <vector>

#include "platform/Renderer2D.h"

namespace lumeno {

class FrameRecorder : public platform::Renderer2D {
 public:
  // `target` outlives the recorder.
  explicit FrameRecorder(platform::Renderer2D& target) : target_(target) {}

  // The frame recorded since beginFrame, against the one last replayed:
  // true when the two draw the same (and no texture was uploaded between).
  bool sameAsLastDrawn() const;
  // Draws the recorded frame with the target renderer; it becomes the one
  // the next frame is compared with. Called again before the next
  // beginFrame, it draws the same frame again.
  void replay();
  // Forgets the frame drawn last, so the next one is drawn whatever it holds.
  void forgetLast() { lastValid_ = false; }

  // platform::Renderer2D
  platform::Texture2D createTexture(const platform::Picture& picture) override;
  void updateTexture(platform::Texture2D texture, const platform::Picture& picture) override;
  void releaseTexture(platform::Texture2D texture) override;
  void beginFrame(int windowWidth, int windowHeight) override;
  void drawTexture(platform::Texture2D texture, double width, double height, const platform::Transform2D& transform,
                   bool smooth, double alpha) override;
  void fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                const platform::Transform2D& transform) override;
  void fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                const platform::Transform2D& transform) override;
  void drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb, double alpha,
                const platform::Transform2D& transform) override;
  void setClipRect(int x, int y, int width, int height) override;
  void clearClipRect() override;
  void endFrame() override {}
  long textureUploadCount() const override { return target_.textureUploadCount(); }
  int liveTextureCount() const override { return target_.liveTextureCount(); }

 private:
  enum class Kind : std::uint8_t { Begin, Texture, Rect, Disc, Line, Clip, NoClip };
  struct Command {
    Kind kind;
    bool smooth = false;
    std::uint32_t rgb = 0;
    platform::Texture2D texture = 0;
    double v[6] = {};
    platform::Transform2D t;
    bool operator==(const Command& o) const;
  };

  platform::Renderer2D& target_;
  std::vector<Command> commands_, last_;
  bool lastValid_ = false;
  bool replayed_ = false;  // commands_ went to last_ at the replay
  long lastUploads_ = -1;
};

}  // namespace lumeno
