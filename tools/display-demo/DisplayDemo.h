#pragma once
// A small form on the display tree: pictures, text fields, input fields, the
// three ready-made controls and a drawn close button, in a layer that is
// stretched to the window as the scenes stretch theirs. The display-demo
// executable shows it; tests drive it.

#include <memory>
#include <string>

#include "display/Image.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/controls/CheckBox.h"
#include "display/controls/RadioButton.h"
#include "display/controls/ScrollList.h"

namespace lumeno::demo {

class DisplayDemo {
 public:
  // Builds the demo and adds its layer to `stage`.
  DisplayDemo(Stage& stage, platform::TextRasterizer& text);

  // Stretches the layer to the window (as on every resize).
  void fit();

  std::shared_ptr<Container> layer;
  std::shared_ptr<TextField> title;
  std::shared_ptr<InputField> name;
  std::shared_ptr<InputField> message;
  std::shared_ptr<InputField> country;
  std::shared_ptr<ScrollList> countries;
  std::shared_ptr<RadioButton> male, female;
  std::shared_ptr<CheckBox> newsletter;
  std::shared_ptr<Shape> submit;
  std::shared_ptr<TextField> status;
  std::shared_ptr<Shape> close;
  std::shared_ptr<Image> badge, checker;
  int closeClicks = 0;

 private:
  Stage& stage_;
};

}  // namespace lumeno::demo
