/*
 * Asks which learner is at the computer by drawing a cream panel with one button a learner and
 * handing the clicked one's id to onChosen. The panel starts hidden; ask() rebuilds its content
 * from the list it is given and shows it, and a click hides it before the callback runs.
 */
#include "shell/LearnerChooser.h"

#include "display/Shape.h"
#include "platform/Log.h"
#include "ui/KitColours.h"

namespace lumeno {

namespace {
constexpr double PanelWidth = 380, ButtonWidth = 300, ButtonHeight = 40, ButtonStep = 48, Top = 76;
}  // namespace

LearnerChooser::LearnerChooser(platform::Services& platform) : platform_(platform) {
  setName("LearnerChooser");
  setVisible(false);
}

void LearnerChooser::ask(const std::vector<Learners::Learner>& learners, int current) {
  content->removeChildren();
  buttons_.clear();
  // The panel grows with the list and is centred in the layout: three learners give 76 + 144 + 16
  // = 236, so y is (480 - 236) / 2 = 122.
  const double height = Top + ButtonStep * static_cast<double>(learners.size()) + 16;
  const double x = (LayoutWidth - PanelWidth) / 2, y = (LayoutHeight - height) / 2;
  auto panel = std::make_shared<Shape>();
  panel->setName("panel");
  panel->fillRoundRect(0, 0, PanelWidth, height, 18, kit::Ink);
  panel->fillRoundRect(3, 3, PanelWidth - 6, height - 6, 15, kit::Cream);
  panel->setPosition(x, y);
  content->addChild(panel);

  auto title = std::make_shared<TextField>(platform_.text);
  TextFormat f;
  f.bold = true;
  f.size = 24;
  f.color = kit::Ink;
  f.align = TextAlign::Center;
  title->setFormat(f);
  title->setSelectable(false);
  title->setMouseEnabled(false);
  title->setText("Who is learning?");
  title->setWidth(PanelWidth);
  title->setHeight(36);
  title->setPosition(0, 22);
  panel->addChild(title);

  for (std::size_t i = 0; i < learners.size(); ++i) {
    const Learners::Learner& learner = learners[i];
    const bool now = learner.id == current;
    auto button = std::make_shared<TextButton>(platform_, Learners::shownName(learner) + (now ? " (now)" : ""),
                                               ButtonWidth, ButtonHeight, now ? kit::Teal : kit::Sky);
    button->setName("learner" + std::to_string(learner.id));
    button->setPosition((PanelWidth - ButtonWidth) / 2, Top + ButtonStep * static_cast<double>(i));
    // The id is captured by value: `learner` refers into the caller's list, which need not outlive
    // this call.
    button->onClick = [this, id = learner.id] {
      close();
      if (onChosen) onChosen(id);
    };
    panel->addChild(button);
    buttons_.emplace_back(learner.id, button);
  }
  setVisible(true);
  if (platform::traced("progress")) {
    std::string names;
    for (const auto& learner : learners) names += (names.empty() ? "" : ", ") + Learners::shownName(learner);
    platform::debugLog("progress: who is learning? " + names);
  }
}

void LearnerChooser::close() { setVisible(false); }

// The panel keeps ownership of the button, and the next ask() drops it, so the pointer is not to
// be kept across one.
TextButton* LearnerChooser::buttonOf(int id) const {
  for (const auto& [learner, button] : buttons_)
    if (learner == id) return button.get();
  return nullptr;
}

}  // namespace lumeno
