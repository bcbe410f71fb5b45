/*
 * Draws a pill-shaped bar with a bold label and answers the pointer with the kit's growth, shrink
 * and sounds. The constructor puts the label above the face and adds the listeners; the first
 * label and later ones go through setLabel, which refits the text size. Roll-out and release
 * return the button to scale 1, so a button placed at another scale loses it there.
 */
#include "ui/TextButton.h"

#include <algorithm>

#include "ui/UserInterface.h"

namespace lumeno {

namespace {
constexpr double SmallestText = 10;
}  // namespace

TextButton::TextButton(platform::Services& platform, const std::string& label, double width, double height,
                       std::uint32_t colour)
    : sounds_(platform.sound), width_(width), height_(height) {
  setTabStop(true);
  face_ = std::make_shared<Shape>();
  face_->setName("face");
  face_->fillRoundRect(0, 0, width, height, height / 2, Rim);
  face_->fillRoundRect(RimWidth, RimWidth, width - 2 * RimWidth, height - 2 * RimWidth, height / 2 - RimWidth, colour);
  addChild(face_);

  // The face takes the pointer: a press and a release anywhere on the bar
  // are on one object, so they make a click.
  label_ = std::make_shared<TextField>(platform.text);
  label_->setName("label");
  label_->setSelectable(false);
  label_->setMouseEnabled(false);
  addChild(label_);
  setLabel(label);

  addListener(EventType::RollOver, [this](Event&) {
    UserInterface::growInsideWindow(*this, UserInterface::RollOverGrowth);
    sounds_.play(std::string(UserInterface::RollOverSound));
  });
  addListener(EventType::Press, [this](Event&) {
    setScaleX(scaleX() * UserInterface::PressShrink);
    setScaleY(scaleY() * UserInterface::PressShrink);
    sounds_.play(std::string(UserInterface::PressSound));
  });
  addListener(EventType::RollOut, [this](Event&) { setScale(1); });
  addListener(EventType::Release, [this](Event&) { setScale(1); });
  // `onClick` is read at the moment of the click, so it may be set after construction.
  addListener(EventType::Click, [this](Event& e) {
    e.consume();
    if (onClick) onClick();
  });
}

void TextButton::setLabel(const std::string& label) {
  label_->setText(label);
  fitLabel();
}

// Steps the size down by 1 until the text fits or SmallestText is reached. A 200 by 40 bar has 176
// of room and tries 19.2, 18.2 and so on; the label is then 188 wide from x 6, leaving 6 at each
// end.
void TextButton::fitLabel() {
  TextFormat f;
  f.bold = true;
  f.color = 0xFFFFFF;
  f.align = TextAlign::Center;
  const double room = width_ - height_ * 0.6;  // clear of the round ends
  f.size = std::max(SmallestText, height_ * 0.48);
  label_->setFormat(f);
  while (f.size > SmallestText && label_->textWidth() > room) {
    f.size = std::max(SmallestText, f.size - 1);
    label_->setFormat(f);
  }
  label_->setWidth(width_ - height_ * 0.3);
  label_->setHeight(label_->lineStep() + 2 * TextField::Gutter);
  label_->setPosition(height_ * 0.15, (height_ - label_->height()) / 2);
}

}  // namespace lumeno
