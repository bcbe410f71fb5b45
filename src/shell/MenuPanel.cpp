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
  addChild(backdrop_);
  content = std::make_shared<Container>();
  content->setName("content");
  addChild(content);
}

void MenuPanel::fitTo(int width, int height) {
  backdrop_->clear();
  backdrop_->fillRect(0, 0, width, height, kit::Night, 0.85);
  const render::ViewFit fit = render::SceneRenderer::fitToWindow(width, height);
  content->setPosition(fit.x, fit.y);
  content->setScaleX(fit.layerWidth / LayoutWidth);
  content->setScaleY(fit.layerHeight / LayoutHeight);
}

}  // namespace lumeno
