#include "signup/SignupForm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "display/TextFormat.h"
#include "signup/Countries.h"

namespace lumeno {

namespace {

constexpr std::uint32_t Blue = 0x003399;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t BackdropGrey = 0xDFDFDF;
constexpr double BackdropSize = 5000;

// The form's four text formats, all in "Arial" (drawn in Liberation Sans).
TextFormat arial(std::uint32_t color, double size, TextAlign align, double leading = 0) {
  return TextFormat{"Arial", size, color, false, align, leading};
}
TextFormat formatF1() { return arial(Blue, 20, TextAlign::Right); }
TextFormat formatF3() { return arial(Blue, 20, TextAlign::Center, 5); }
TextFormat formatF4() { return arial(Red, 25, TextAlign::Center); }
TextFormat inputFormat() { return arial(0x000000, 20, TextAlign::Left); }

// A one-line label `width` wide. Its box is one line high, so that it covers
// nothing beside or below its text.
std::shared_ptr<TextField> label(platform::TextRasterizer& text, std::string_view content, double x, double y,
                                 double width, const TextFormat& format) {
  auto field = std::make_shared<TextField>(text);
  field->setFormat(format);
  field->setSelectable(false);
  field->setWidth(width);
  field->setHeight(std::ceil(format.size * 1.6));
  field->setText(content);
  field->setPosition(x, y);
  return field;
}

std::shared_ptr<InputField> input(platform::TextRasterizer& text, const std::string& name, double x, double y,
                                  double width, double height, bool multiline) {
  auto field = std::make_shared<InputField>(text);
  field->setName(name);
  field->setFormat(inputFormat());
  field->setBackground(0xFFFFFF);
  field->setMultiline(multiline);
  field->setWordWrap(multiline);
  field->setWidth(width);
  field->setHeight(height);
  field->setPosition(x, y);
  return field;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Rounds halves up, as a screen position is rounded.
double roundNearest(double v) { return std::floor(v + 0.5); }

}  // namespace

SignupForm::SignupForm(platform::TextRasterizer& text, const std::string& productTitle, double windowWidth,
                       double windowHeight, std::function<void()> onSubmit, std::function<void()> onClose) {
  parts_.rectangle = std::make_shared<Shape>();
  parts_.rectangle->setName("rectangle");
  parts_.rectangle->fillRect(0, 0, BackdropSize, BackdropSize, BackdropGrey);
  parts_.rectangle->setPosition(windowWidth / 2.0 - BackdropSize / 2, windowHeight / 2.0 - BackdropSize / 2);

  buildForm(text, productTitle, std::move(onSubmit));
  buildCloseControl(text, std::move(onClose));

  // The list lies in its holder only while it is open, so this measures the
  // form without it.
  measured_ = parts_.TheForm->localBounds();
  if (!measured_.isEmpty()) {
    aspect1_ = measured_.width / measured_.height;
    aspect2_ = measured_.height / measured_.width;
  }
}

void SignupForm::buildForm(platform::TextRasterizer& text, const std::string& productTitle,
                           std::function<void()> onSubmit) {
  auto form = std::make_shared<Container>();
  form->setName("TheForm");
  parts_.TheForm = form;

  auto intro = std::make_shared<TextField>(text);
  intro->setName("intro");
  intro->setFormat(formatF3());
  intro->setMultiline(true);
  intro->setWordWrap(true);
  intro->setSelectable(false);
  intro->setWidth(600);
  intro->setHeight(240);
  intro->setText("We thank you for selecting " + productTitle +
                 " App.\n"
                 "To continue using the App please register now, Thank You.\n"
                 "Privacy Policy: Your Information is not shared with\n"
                 "any entity outside of Orvel, Inc.");
  intro->setPosition(0, 10);
  form->addChild(intro);
  parts_.intro = intro;

  auto status = std::make_shared<TextField>(text);
  status->setName("status_txt");
  status->setFormat(formatF4());
  status->setMultiline(true);
  status->setWordWrap(true);
  status->setSelectable(false);
  status->setWidth(300);
  status->setHeight(120);
  status->setPosition(100, 410);
  form->addChild(status);
  parts_.status_txt = status;

  form->addChild(label(text, "Name:", 75, 140, 100, formatF1()));
  form->addChild(label(text, "*", 55, 140, 100, formatF4()));
  parts_.nameField = input(text, "nameField", 180, 140, 220, 28, false);
  form->addChild(parts_.nameField);

  form->addChild(label(text, "Email:", 75, 180, 100, formatF1()));
  form->addChild(label(text, "*", 55, 180, 100, formatF4()));
  parts_.emailField = input(text, "emailField", 180, 180, 220, 28, false);
  form->addChild(parts_.emailField);

  form->addChild(label(text, "Message:", 75, 220, 100, formatF1()));
  parts_.messageField = input(text, "messageField", 180, 220, 220, 56, true);
  form->addChild(parts_.messageField);

  parts_.maleButton = std::make_shared<RadioButton>(text, nullptr, "Male");
  parts_.maleButton->setName("maleButton");
  parts_.maleButton->setPosition(190, 343);
  parts_.maleButton->setScale(2);
  form->addChild(parts_.maleButton);
  parts_.femaleButton = std::make_shared<RadioButton>(text, parts_.maleButton->group(), "Female");
  parts_.femaleButton->setName("femaleButton");
  parts_.femaleButton->setPosition(270, 343);
  parts_.femaleButton->setScale(2);
  form->addChild(parts_.femaleButton);

  parts_.newsletterBox = std::make_shared<CheckBox>(text, "Join Our Newsletter", true);
  parts_.newsletterBox->setName("newsletterBox");
  parts_.newsletterBox->setPosition(190, 382);
  parts_.newsletterBox->setScale(2);
  form->addChild(parts_.newsletterBox);

  form->addChild(label(text, "Gender:", 75, 338, 100, formatF1()));
  form->addChild(label(text, "Newsletter:", 25, 380, 150, formatF1()));
  form->addChild(label(text, "Country:", 75, 288, 100, formatF1()));

  parts_.countryField = input(text, "countryField", 180, 291, 200, 28, false);
  parts_.countryField->addListener(EventType::Change, [this](Event&) { typeAhead(); });
  form->addChild(parts_.countryField);

  parts_.submit = std::make_shared<Shape>();
  parts_.submit->setName("submit");
  parts_.submit->fillRect(0, 0, 200, 30, 0xD0CECE, 1, Border{1, 0x9C9C9C});
  auto submitLabel = label(text, "Submit Form", 0, 2, 200, formatF3());
  submitLabel->setHeight(28);  // inside the button
  parts_.submit->addChild(submitLabel);
  parts_.submit->setPosition(150, 450);
  parts_.submit->addListener(EventType::Click, [onSubmit = std::move(onSubmit)](Event&) { onSubmit(); });
  parts_.submit->setTabStop(true);
  form->addChild(parts_.submit);

  // Tab goes down the form as it reads: the fields, the choices, the button.
  form->setTabOrder({parts_.nameField, parts_.emailField, parts_.messageField, parts_.countryField,
                     parts_.maleButton, parts_.femaleButton, parts_.newsletterBox, parts_.submit});

  parts_.countryListHolder = std::make_shared<Container>();
  parts_.countryListHolder->setName(DontClose);
  parts_.countryListHolder->setPosition(385, 170);
  parts_.countryListHolder->setScale(2);
  form->addChild(parts_.countryListHolder);

  // 105 wide at scale 2 ends at 595, inside the form's 600; 80 high shows
  // three rows of 20.
  parts_.dropDownList = std::make_shared<ScrollList>(text, 105, 80);
  parts_.dropDownList->setName(DontClose);
  parts_.dropDownList->setPosition(0, 20);
  parts_.dropDownList->setItems(std::vector<std::string>(TheCountries.begin(), TheCountries.end()));
  // Choosing an item puts its name into the field; that is no typing, so
  // the type-ahead does not run (setText sends no Change).
  parts_.dropDownList->addListener(EventType::Change, [this](Event&) {
    if (parts_.dropDownList->selectedIndex() >= 0)
      parts_.countryField->setText(parts_.dropDownList->selectedLabel());
  });
}

void SignupForm::buildCloseControl(platform::TextRasterizer& text, std::function<void()> onClose) {
  auto circle = std::make_shared<Shape>();
  circle->setName("circle");
  circle->fillDisc(50, 50, 30, 0xFF794B);
  circle->setWidth(40);
  circle->setHeight(40);
  auto cross = std::make_shared<Shape>();
  cross->setName("cross");
  cross->drawLine(38, 38, 62, 62, 6, 0xFAF100);
  cross->drawLine(62, 38, 38, 62, 6, 0xFAF100);
  circle->addChild(cross);
  circle->addChild(label(text, "Close", 45, 37, 100, formatF1()));
  circle->setPosition(40, 127);
  circle->addListener(EventType::Click, [onClose = std::move(onClose)](Event&) { onClose(); });
  circle->setTabStop(true);
  parts_.circle = circle;
}

// ---- Fitting ----

void SignupForm::fit(double W, double H) {
  if (measured_.isEmpty()) return;
  double width, height, x, y;
  if (W * aspect2_ > H) {
    height = H;
    width = roundNearest(H * aspect1_);
    x = roundNearest((W - width) / 2);
    y = 0;
  } else {
    width = W;
    height = roundNearest(W * aspect2_);
    x = 0;
    y = roundNearest((H - height) / 2);
  }
  // Scaled by the content size measured when it was built (the open list lies
  // inside those bounds, so whether it is open never changes the fit).
  parts_.TheForm->setScaleX(width / measured_.width);
  parts_.TheForm->setScaleY(height / measured_.height);
  parts_.TheForm->setPosition(x, y);
  parts_.circle->setPosition(width / 10, height / 3);
}

// ---- Clicks ----

std::optional<double> SignupForm::onWindowClick(DisplayObject* target, bool lifts) {
  if (target == parts_.countryField.get()) {
    openList();
    return lifts ? std::optional<double>(-CountryLift) : std::nullopt;
  }
  if (target == parts_.messageField.get()) return lifts ? std::optional<double>(-MessageLift) : std::nullopt;
  std::optional<double> offset;
  if (parts_.dropDownList->itemIndexOf(target) >= 0) {
    closeList();
    offset = 0;
  }
  for (DisplayObject* o = target; o; o = o->parent())
    if (o->parent() && o->parent()->name() == DontClose) return offset;
  closeList();
  return 0.0;
}

void SignupForm::openList() {
  if (parts_.dropDownList->parent() != parts_.countryListHolder.get())
    parts_.countryListHolder->addChild(parts_.dropDownList);
}

void SignupForm::closeList() {
  if (parts_.dropDownList->parent() == parts_.countryListHolder.get())
    parts_.countryListHolder->removeChild(parts_.dropDownList.get());
}

bool SignupForm::listOpen() const { return parts_.dropDownList->parent() == parts_.countryListHolder.get(); }

void SignupForm::stepInList(int step) {
  openList();
  ScrollList& list = *parts_.dropDownList;
  if (list.length() == 0) return;
  const int at = list.selectedIndex() < 0 ? 0 : std::clamp(list.selectedIndex() + step, 0, list.length() - 1);
  list.setSelectedIndex(at);
  list.scrollToIndex(at);
}

bool SignupForm::chooseFromList() {
  if (!listOpen() || parts_.dropDownList->selectedIndex() < 0) return false;
  // As a click on the item: its name into the field, which is no typing.
  parts_.countryField->setText(parts_.dropDownList->selectedLabel());
  closeList();
  return true;
}

void SignupForm::typeAhead() {
  // Typing shows what it finds (a press on the field opened the list; the
  // keyboard may have come by Tab).
  openList();
  ScrollList& list = *parts_.dropDownList;
  list.clearSelection();
  const std::string typed = lowerAscii(parts_.countryField->text());
  for (int i = 0; i < list.length(); ++i) {
    if (lowerAscii(list.itemLabel(i)).compare(0, typed.size(), typed) == 0) {
      list.setSelectedIndex(i);
      list.scrollToIndex(i);
      return;
    }
  }
}

// ---- The fields ----

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool SignupForm::looksLikeEmail(std::string_view email) {
  email = trimmed(email);
  if (std::any_of(email.begin(), email.end(), isSpace)) return false;
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  return domain.find('.') != std::string_view::npos && domain.front() != '.' && domain.back() != '.' &&
         domain.find("..") == std::string_view::npos;
}

bool SignupForm::checkRequired() {
  parts_.status_txt->setText("");
  if (parts_.nameField->text().empty()) {
    parts_.status_txt->setText(NoName);
    return false;
  }
  if (parts_.emailField->text().empty()) {
    parts_.status_txt->setText(NoEmail);
    return false;
  }
  if (!looksLikeEmail(parts_.emailField->text())) {
    parts_.status_txt->setText(BadEmail);
    return false;
  }
  return true;
}

SignupEntry SignupForm::entry() const {
  SignupEntry entry{.name = parts_.nameField->text(),
                    .email = std::string(trimmed(parts_.emailField->text())),
                    .message = parts_.messageField->text(),
                    .country = parts_.countryField->text(),
                    .newsletter = parts_.newsletterBox->ticked()};
  if (parts_.maleButton->chosen())
    entry.gender = SignupEntry::Gender::Male;
  else if (parts_.femaleButton->chosen())
    entry.gender = SignupEntry::Gender::Female;
  return entry;
}

void SignupForm::emptyFields() {
  parts_.nameField->setText("");
  parts_.emailField->setText("");
  parts_.messageField->setText("");
  parts_.countryField->setText("");
  parts_.maleButton->setChosen(false);
  parts_.femaleButton->setChosen(false);
  parts_.newsletterBox->setTicked(false);
}

}  // namespace lumeno
