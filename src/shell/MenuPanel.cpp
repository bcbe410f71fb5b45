/*
 * Stacks a dimming backdrop under a content layer, and scales that layer from layout units to the
 * window whenever fitTo() is called.
 */
#include "shell/MenuPanel.h"

#include "render/SceneRenderer.h"
#include "ui/KitColours.h"

namespace lumeno {

MenuPanel::MenuPanel() {
  backdrop_ = std::make_shared<Shape>();
  backdrop_->setName("backdrop");
  // The menu below sees none of the presses on the panel.
  for (const EventType type : {EventType::Press, EventType::Release, EventType::Click, EventType::DoubleClick})
    backdrop_->addListener(type, [](Event& e) { e.consume(); });
  // The backdrop goes in before the content, so it lies beneath it and leaves the content's own
  // buttons within reach.
  addChild(backdrop_);
  content = std::make_shared<Container>();
  content->setName("content");
  addChild(content);
  setModal(true);
  addListener(EventType::KeyDown, [this](Event& e) {
    // A held key's repeats are passed over, so onEscape runs once a press.
    if (e.key.key == platform::Key::Escape && !e.key.repeat && onEscape) {
      e.consume();
      onEscape();
    }
  });
}

void MenuPanel::fitTo(int width, int height) {
  backdrop_->clear();
  backdrop_->fillRect(0, 0, width, height, kit::Night, 0.85);
  fitLayout(*content, width, height);
}

void MenuPanel::fitLayout(Container& layer, int width, int height) {
  const render::ViewFit fit = render::SceneRenderer::fitToWindow(width, height);
  layer.setPosition(fit.x, fit.y);
  layer.setScaleX(fit.layerWidth / LayoutWidth);
  layer.setScaleY(fit.layerHeight / LayoutHeight);
}

}  // namespace lumeno
