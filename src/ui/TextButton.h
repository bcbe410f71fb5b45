#pragma once
// TextButton: a kit button made at run time, for a label that no built-in
// picture can carry (a learner's name, the words of a question): a rounded
// bar in its colour with a white rim and its label in bold white, centred.
// It has the kit's feedback: the pointer entering it grows it by 1.03 (less
// at the window's edge) with the click sound, a press shrinks it by 0.95
// with the press sound, and leaving or releasing it sets it back to scale 1.
// A click consumes the event and calls onClick. It is a tab stop: Enter and
// Space press it.
//
// The label shrinks to fit the bar's width, down to a smallest size, and is
// cut at the bar's edge beyond that.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "platform/Services.h"
#include "ui/SoundEffects.h"

namespace lumeno {

class TextButton : public Container {
 public:
  static constexpr std::uint32_t Rim = 0xFFFFFF;
  static constexpr double RimWidth = 2;

  // `platform` outlives the button. The bar is `width` by `height` (layer
  // pixels) from the button's origin.
  TextButton(platform::Services& platform, const std::string& label, double width, double height,
             std::uint32_t colour);

  void setLabel(const std::string& label);
  const std::string& label() const { return label_->text(); }
  // The label's text size, as fitted.
  double textSize() const { return label_->format().size; }

  std::function<void()> onClick;

 private:
  void fitLabel();

  std::shared_ptr<Shape> face_;
  std::shared_ptr<TextField> label_;
  SoundEffects sounds_;
  double width_, height_;
};

}  // namespace lumeno
