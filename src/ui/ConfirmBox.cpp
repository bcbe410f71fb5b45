/*
 * Builds all its parts once, hidden, and from then on only changes texts and visibility. ask()
 * stores the action in onYes_ and shows the box; the yes button takes that action out and runs it,
 * while no, Escape and a click on the dimmed layer go through close(), which drops it.
 */
#include "ui/ConfirmBox.h"

#include <utility>

#include "ui/KitColours.h"

namespace lumeno {

namespace {
constexpr double ButtonWidth = 180, ButtonHeight = 40;
}  // namespace

ConfirmBox::ConfirmBox(platform::Services& platform, double layoutWidth, double layoutHeight) {
  setName("ConfirmBox");
  // While it asks, the keys are its own: Tab goes between its two buttons,
  // Enter or Space presses the one with the focus, and Escape keeps.
  setModal(true);
  // Tab is left unconsumed so that it can still move the focus; every other key that gets here is
  // consumed, Escape included.
  addListener(EventType::KeyDown, [this](Event& e) {
    if (e.key.key == platform::Key::Escape) close();
    if (e.key.key != platform::Key::Tab) e.consume();
  });
  dim_ = std::make_shared<Shape>();
  dim_->setName("dim");
  dim_->fillRect(0, 0, layoutWidth, layoutHeight, kit::Night, 0.6);
  // Every press on the dimmed layer stops here; one beside the panel keeps.
  dim_->addListener(EventType::Press, [](Event& e) { e.consume(); });
  dim_->addListener(EventType::Click, [this](Event& e) {
    e.consume();
    close();
  });
  addChild(dim_);

  const double x = (layoutWidth - PanelWidth) / 2, y = (layoutHeight - PanelHeight) / 2;
  panel_ = std::make_shared<Shape>();
  panel_->setName("panel");
  panel_->fillRoundRect(0, 0, PanelWidth, PanelHeight, 18, kit::Ink);
  panel_->fillRoundRect(3, 3, PanelWidth - 6, PanelHeight - 6, 15, kit::Cream);
  panel_->setPosition(x, y);
  // The panel lies beside dim_, not inside it, so a click on it does not reach the listener that
  // closes the box.
  panel_->addListener(EventType::Press, [](Event& e) { e.consume(); });
  panel_->addListener(EventType::Click, [](Event& e) { e.consume(); });
  addChild(panel_);

  question_ = std::make_shared<TextField>(platform.text);
  question_->setName("question");
  TextFormat f;
  f.bold = true;
  f.size = 19;
  f.leading = 4;
  f.color = kit::Ink;
  f.align = TextAlign::Center;
  question_->setFormat(f);
  question_->setMultiline(true);
  question_->setWordWrap(true);
  question_->setSelectable(false);
  question_->setMouseEnabled(false);
  question_->setPosition(24, 18);
  question_->setWidth(PanelWidth - 48);
  // 190 - 40 - 50 leaves 100, so the question ends at 118, 12 above the buttons, which start at
  // 130.
  question_->setHeight(PanelHeight - ButtonHeight - 50);
  panel_->addChild(question_);

  yes_ = std::make_shared<TextButton>(platform, "Yes", ButtonWidth, ButtonHeight, kit::Coral);
  yes_->setName("yes");
  yes_->setPosition(PanelWidth / 2 + 10, PanelHeight - ButtonHeight - 20);
  yes_->onClick = [this] {
    // The action is moved out first because close() empties onYes_. It runs with the box already
    // closed, so it may call ask() again without its new question being hidden.
    auto action = std::move(onYes_);
    close();
    if (action) action();
  };
  panel_->addChild(yes_);
  no_ = std::make_shared<TextButton>(platform, "No", ButtonWidth, ButtonHeight, kit::Teal);
  no_->setName("no");
  no_->setPosition(PanelWidth / 2 - 10 - ButtonWidth, PanelHeight - ButtonHeight - 20);
  no_->onClick = [this] { close(); };
  panel_->addChild(no_);

  setVisible(false);
}

void ConfirmBox::ask(const std::string& question, const std::string& yes, const std::string& no,
                     std::function<void()> onYes) {
  question_->setText(question);
  yes_->setLabel(yes);
  no_->setLabel(no);
  // An action still waiting from an earlier ask() is replaced without being run.
  onYes_ = std::move(onYes);
  setVisible(true);
}

void ConfirmBox::close() {
  onYes_ = nullptr;
  setVisible(false);
}

}  // namespace lumeno
