#pragma once
// SignupForm: the parts of the newsletter sign-up form and what they do by
// themselves: the layout, the country list with its type-ahead, the window
// clicks that open and close the list (and lift the form above a phone's
// keyboard), the check of the required fields, the fit to the window, and
// the entry that the fields hold.
//
// Layout (form pixels, before fitting): the introduction across the top, the
// name, e-mail, message and country fields with their labels, the gender
// buttons, the newsletter box and the submit button; the country list opens in
// a holder to the right of the fields. A grey backdrop covers the window and
// the close control sits left of the form. The form is scaled, keeping its
// aspect, to fill the window's height (wide windows) or its width (tall ones).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/Container.h"
#include "display/Geometry.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "display/controls/CheckBox.h"
#include "display/controls/RadioButton.h"
#include "display/controls/ScrollList.h"
#include "platform/TextRasterizer.h"
#include "signup/SignupPost.h"

namespace lumeno {

class SignupForm {
 public:
  // The name of the list and its holder: clicks inside them keep the list open.
  static constexpr const char* DontClose = "dontClose";
  // How far the form lifts (window pixels, up) while the country or the
  // message field is being edited, where the form lifts at all.
  static constexpr double CountryLift = 180;
  static constexpr double MessageLift = 90;

  // The form's parts. Each part's display name is its field's name, except
  // the list and its holder, which are named DontClose.
  struct Parts {
    std::shared_ptr<Container> TheForm;
    std::shared_ptr<Shape> rectangle;  // the backdrop
    std::shared_ptr<Shape> circle;     // the close control
    std::shared_ptr<TextField> intro;
    std::shared_ptr<TextField> status_txt;
    std::shared_ptr<InputField> nameField, emailField, messageField, countryField;
    std::shared_ptr<RadioButton> maleButton, femaleButton;
    std::shared_ptr<CheckBox> newsletterBox;
    std::shared_ptr<Shape> submit;
    std::shared_ptr<Container> countryListHolder;  // holds the list while it is open
    std::shared_ptr<ScrollList> dropDownList;
  };

  // Builds every part; `productTitle` goes into the introduction. The
  // backdrop is centred on a window of `windowWidth` x `windowHeight`. A
  // click on the submit button calls `onSubmit`, one on the close control
  // `onClose`. `text` must outlive the form.
  SignupForm(platform::TextRasterizer& text, const std::string& productTitle, double windowWidth,
             double windowHeight, std::function<void()> onSubmit, std::function<void()> onClose);

  const Parts& parts() const { return parts_; }
  // TheForm's content size, measured once when it was built.
  const Rect& measured() const { return measured_; }

  // Scales and places TheForm and the close control for a window of W x H.
  void fit(double W, double H);

  // A click anywhere in the window, on `target`: a click on the country
  // field opens the list, one on a list item or outside the list and its
  // holder closes it. Returns the form's new vertical offset (window pixels;
  // negative lifts it), or nullopt to leave it: with `lifts`, the country
  // and the message fields lift the form; any click that closes the list
  // puts it back.
  std::optional<double> onWindowClick(DisplayObject* target, bool lifts);

  // Empties the status line; then, when a required field is empty or the
  // e-mail has not the shape of an address, writes what is wrong there and
  // returns false.
  bool checkRequired();
  // The shape of an e-mail address (spaces around it aside): no space in
  // it, one @ with something before it, and a domain after it with a dot
  // that neither begins nor ends it nor stands next to another.
  static bool looksLikeEmail(std::string_view email);
  // The messages of the status line.
  static constexpr const char* NoName = "Please enter your name";
  static constexpr const char* NoEmail = "Please enter your email";
  static constexpr const char* BadEmail = "Please check your email";

  // ---- The country list by keys ----
  bool listOpen() const;
  // Opens the list and moves its selection by `step` rows (the first row
  // when none is selected), keeping it in view.
  void stepInList(int step);
  // Puts the selected country into the field and closes the list; false
  // (and nothing changes) when the list is closed or nothing is selected.
  bool chooseFromList();
  void closeList();
  // What the fields hold.
  SignupEntry entry() const;
  // Every field empty, no gender chosen, the newsletter box unticked.
  void emptyFields();

 private:
  void buildForm(platform::TextRasterizer& text, const std::string& productTitle, std::function<void()> onSubmit);
  void buildCloseControl(platform::TextRasterizer& text, std::function<void()> onClose);
  void openList();
  void typeAhead();

  Parts parts_;
  Rect measured_;  // TheForm's content bounds, measured once
  double aspect1_ = 1;  // TheFormAspect1: width / height
  double aspect2_ = 1;  // TheFormAspect2: height / width
};

}  // namespace lumeno
