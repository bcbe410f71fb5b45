/*
 * Builds a modal panel over a dimmed page, checks the names typed into it and hands them to the
 * Learners record. The constructor lays out the parts once and hides them; open() empties the
 * fields and decides whether the first learner's name is asked for as well. That choice is kept
 * only as the visibility of firstName_, which submit() reads back. Button and keyboard end in the
 * same submit() and close(), and onAdded runs only after a successful add.
 */
#include "shell/AddLearnerForm.h"

#include "display/Stage.h"
#include "ui/KitColours.h"
#include "ui/UserInterface.h"

namespace lumeno {

namespace {

constexpr double Width = 460, Height = 270, FieldWidth = 380, FieldHeight = 30;

std::shared_ptr<TextField> label(platform::TextRasterizer& text, const std::string& s, double y, double size,
                                 std::uint32_t colour, bool bold) {
  TextFormat f;
  f.size = size;
  f.bold = bold;
  f.color = colour;
  auto field = UserInterface::makeLabel(text, s, f, FieldWidth);
  // Centres the field's box in the panel: (460 - 380) / 2 leaves 40 on each side.
  field->setPosition((Width - FieldWidth) / 2, y);
  return field;
}

std::shared_ptr<InputField> input(platform::TextRasterizer& text, const std::string& name, double y) {
  auto field = std::make_shared<InputField>(text);
  field->setName(name);
  TextFormat f;
  f.size = 17;
  f.color = kit::Ink;
  field->setFormat(f);
  field->setBackground(0xFFFFFF);
  field->setBorder(kit::InkSoft);
  field->setMaxBytes(Learners::MaxNameBytes + 20);  // room to type; the check tells what is too long
  field->setWidth(FieldWidth);
  field->setHeight(FieldHeight);
  field->setPosition((Width - FieldWidth) / 2, y);
  return field;
}

}  // namespace

AddLearnerForm::AddLearnerForm(Globals& globals) : globals_(globals) {
  setName("AddLearnerForm");
  auto& text = globals.platform.text;
  dim_ = std::make_shared<Shape>();
  dim_->fillRect(0, 0, 800, 480, kit::Night, 0.6);
  dim_->addListener(EventType::Press, [](Event& e) { e.consume(); });
  // A click on the dimmed page closes the form, while the panel's own listener below only consumes
  // it, so a click between the fields leaves the form open.
  dim_->addListener(EventType::Click, [this](Event& e) {
    e.consume();
    close();
  });
  addChild(dim_);
  panel_ = std::make_shared<Shape>();
  panel_->fillRoundRect(0, 0, Width, Height, 18, kit::Ink);
  panel_->fillRoundRect(3, 3, Width - 6, Height - 6, 15, kit::Cream);
  panel_->setPosition((800 - Width) / 2, (480 - Height) / 2);
  for (const EventType type : {EventType::Press, EventType::Click}) panel_->addListener(type, [](Event& e) { e.consume(); });
  addChild(panel_);

  panel_->addChild(label(text, "Add a learner", 16, 22, kit::Ink, true));
  firstLabel_ = label(text, "The learner so far is called (so that the menu can tell them apart):", 52, 13,
                      kit::InkSoft, false);
  panel_->addChild(firstLabel_);
  firstName_ = input(text, "firstName", 86);
  panel_->addChild(firstName_);
  newLabel_ = label(text, "The new learner is called:", 124, 13, kit::InkSoft, false);
  panel_->addChild(newLabel_);
  newName_ = input(text, "newName", 144);
  panel_->addChild(newName_);
  problem_ = label(text, "", 180, 13, kit::Coral, true);
  problem_->setName("problem");
  panel_->addChild(problem_);
  // What was said about the names goes once the learner changes one.
  for (const auto& field : {firstName_, newName_})
    field->addListener(EventType::Change, [this](Event&) { problem_->setText(""); });

  add_ = std::make_shared<TextButton>(globals.platform, "Add", 150, 38, kit::Green);
  add_->setName("add");
  add_->setPosition(Width / 2 + 10, Height - 56);
  add_->onClick = [this] { submit(); };
  panel_->addChild(add_);
  cancel_ = std::make_shared<TextButton>(globals.platform, "Cancel", 150, 38, kit::Teal);
  cancel_->setName("cancel");
  // Cancel spans 70 to 220 and Add 240 to 390, which leaves a gap of 20 about the panel's middle.
  cancel_->setPosition(Width / 2 - 160, Height - 56);
  cancel_->onClick = [this] { close(); };
  panel_->addChild(cancel_);
  // The keyboard stays in the form while it is open: Enter in a field adds,
  // Escape cancels.
  setModal(true);
  addListener(EventType::KeyDown, [this](Event& e) {
    // A held key counts once, so holding Enter does not submit again and again.
    if (e.key.repeat) return;
    if (e.key.key == platform::Key::Enter) {
      e.consume();
      submit();
    } else if (e.key.key == platform::Key::Escape) {
      e.consume();
      close();
    }
  });
  setVisible(false);
}

void AddLearnerForm::open() {
  firstName_->setText("");
  newName_->setText("");
  problem_->setText("");
  // The size test comes before front(), which must not be called on an empty list; without a
  // learners record the first name is not asked for.
  const bool unnamedFirst = globals_.learners && globals_.learners->all().size() == 1 &&
                            globals_.learners->all().front().name.empty();
  firstLabel_->setVisible(unnamedFirst);
  firstName_->setVisible(unnamedFirst);
  // Without the first field, the new name's stands at the top.
  const double top = unnamedFirst ? 124 : 60;
  // With the first field shown, label, field and problem line stand at 124, 144 and 180; without
  // it they move up to 60, 80 and 116.
  newLabel_->setY(top);
  newName_->setY(top + 20);
  problem_->setY(top + 56);
  setVisible(true);
  if (Stage* s = stage()) s->setFocus(unnamedFirst ? firstName_ : newName_);
}

void AddLearnerForm::close() {
  if (Stage* s = stage()) s->setFocus(nullptr);
  setVisible(false);
}

void AddLearnerForm::submit() {
  Learners* learners = globals_.learners;
  if (!learners) return;
  // Both names are checked before either is kept: a refused addition keeps
  // nothing, not even the first learner's name.
  const std::string first = firstName_->text();
  // A hidden field, or one holding only spaces and tabs, skips the first learner's checks and
  // rename, and the addition goes on with the new name alone.
  const bool namingFirst = firstName_->visible() && first.find_first_not_of(" \t") != std::string::npos;
  if (namingFirst) {
    if (const std::string problem = learners->problemWith(first, 1); !problem.empty()) {
      problem_->setText("The learner so far: " + problem);
      return;
    }
  }
  std::string problem = learners->problemWith(newName_->text());
  // The first name is not stored yet at this point, so the two typed names have to be compared
  // with each other here.
  if (problem.empty() && namingFirst && Learners::sameName(first, newName_->text()))
    problem = "The two learners need names of their own.";
  if (!problem.empty()) {
    problem_->setText(problem);
    return;
  }
  const std::string couldNotKeep = "The learner could not be kept: the private storage folder cannot be written.";
  if (namingFirst) {
    if (!learners->rename(1, first)) {
      problem_->setText(couldNotKeep);
      return;
    }
    // Hiding the field makes namingFirst false, so another try after a failed add() does not
    // rename again.
    firstLabel_->setVisible(false);
    firstName_->setVisible(false);
  }
  const auto id = learners->add(newName_->text());
  if (!id) {
    problem_->setText(couldNotKeep);
    return;
  }
  // The form is hidden and the focus dropped before the callback runs, so onAdded finds isOpen()
  // false.
  close();
  if (onAdded) onAdded(*id);
}

}  // namespace lumeno
