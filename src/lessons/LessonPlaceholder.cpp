#include "lessons/LessonPlaceholder.h"

#include "display/Shape.h"
#include "shell/Globals.h"

namespace lumeno {

namespace {
// The lesson toolbar's places for the title badge, the text and the home
// button, in the 800 by 480 layout of the control layer.
constexpr Point TitlePosition{645, 15};
constexpr double TitleScale = 0.38;
constexpr Point HomePosition{450, 18};
constexpr double HomeScale = 0.26;
constexpr Point TextPosition{150, 60};
constexpr double LayoutWidth = 800;
constexpr double LayoutHeight = 480;
}  // namespace

LessonPlaceholder::LessonPlaceholder(Globals& globals, int lesson, std::string title)
    : render::RenderedScene(globals.platform, render::SceneRenderer::Content::ClearOnly),
      comp(globals.platform),
      globals_(globals),
      lesson_(lesson) {
  setName("Lesson" + std::to_string(lesson));
  static const std::shared_ptr<Container> UserInterface::*titles[] = {
      &UserInterface::LessonNum01, &UserInterface::LessonNum02, &UserInterface::LessonNum03,
      &UserInterface::LessonNum04, &UserInterface::LessonNum05, &UserInterface::LessonNum06,
      &UserInterface::LessonNum07, &UserInterface::LessonNum08, &UserInterface::LessonNum09};

  // The control layer is stretched so that its content takes the fitted
  // view's size; a hidden frame of the 800 by 480 layout keeps the few
  // controls of this scene at their places within it.
  auto frame = std::make_shared<Shape>();
  frame->setName("layoutFrame");
  frame->fillRect(0, 0, LayoutWidth, LayoutHeight, 0x000000);
  frame->setVisible(false);
  UI->addChild(frame);

  comp.textF->setPosition(TextPosition.x, TextPosition.y);
  comp.textF->setText("Lesson " + std::to_string(lesson) + ": " + title +
                      "\nThis lesson is on its way. The home button leads back to the menu.");
  UI->addChild(comp.textF);

  if (lesson >= 1 && lesson <= 9) {
    auto& badge = comp.*titles[lesson - 1];
    badge->setPosition(TitlePosition.x, TitlePosition.y);
    badge->setScale(TitleScale);
    UI->addChild(badge);
  }

  comp.HomeMenu_Btn->setPosition(HomePosition.x, HomePosition.y);
  comp.HomeMenu_Btn->setScale(HomeScale);
  comp.HomeMenu_Btn->addListener(EventType::Click, [this](Event& e) {
    e.consume();
    onHome();
  });
  UI->addChild(comp.HomeMenu_Btn);
}

void LessonPlaceholder::onHome() {
  clearListeners();
  globals_.NavigateScenes(0);
}

}  // namespace lumeno
