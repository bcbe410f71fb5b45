#pragma once
// MenuPanel: a page the main menu shows over itself (the progress page, the
// question who is learning). A dimmed backdrop covers the whole window and
// takes every press, so nothing of the menu below answers while it shows;
// `content` is drawn in the lessons' 800 by 480 layout and fitted to the
// window as a lesson's layer is (SceneRenderer::fitToWindow), so its text and
// plots keep their proportions, unlike the menu's own picture, which is
// stretched across. It is modal: while it shows the keyboard stays in it
// (Tab goes round its buttons), and Escape does what onEscape says.

#include <functional>
#include <memory>

#include "display/Container.h"
#include "display/Shape.h"

namespace lumeno {

class MenuPanel : public Container {
 public:
  static constexpr double LayoutWidth = 800, LayoutHeight = 480;

  MenuPanel();

  // Fits the content to a window of `width` by `height` pixels and dims
  // all of it.
  void fitTo(int width, int height);
  // Fits any layer drawn in the layout to the window, as the content is.
  static void fitLayout(Container& layer, int width, int height);

  // What the panel shows, in layout coordinates.
  std::shared_ptr<Container> content;
  // What Escape does while the panel shows (nothing when empty).
  std::function<void()> onEscape;

 private:
  std::shared_ptr<Shape> backdrop_;
};

}  // namespace lumeno
