#include "signup/EmailAddressCollector.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/SystemServices.h"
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

// The counter file's text as a number: optional spaces around an optionally
// signed run of decimal digits. Anything else counts as 0; a number too large
// for an int counts as the largest one.
std::optional<int> parseCounter(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
  return negative ? -value : value;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Rounds halves up, as a screen position is rounded.
double roundNearest(double v) { return std::floor(v + 0.5); }

}  // namespace

EmailAddressCollector::EmailAddressCollector(Globals& globals, std::string productTitle, std::string newsletterHost)
    : globals_(globals), productTitle_(std::move(productTitle)), host_(std::move(newsletterHost)) {
  setName("EmailAddressCollector");
  setVisible(false);
  readCounter();
  // A sign-up that could not be sent must not be asked for: without a host
  // the form never comes up (the runs are still counted, for a build that
  // has one).
  const bool canSend = !host_.empty();
  if (!canSend)
    platform::debugLog("newsletter: no newsletter host is set in this build, so the sign-up form never comes up");
  if (counter_ < 4 || (counter_ == 4 && canSend))
    timer_ = globals_.platform.scheduler.startTimer(TimerSeconds, [this] {
      timer_ = 0;
      onTimer();
    });

  addListener(EventType::AddedToStage, [this](Event& event) {
    if (event.target != this) return;
    Stage* stage = this->stage();
    if (!stage) return;
    if (!built_) build();
    attach(*stage);
    if (showWhenAdded_) {
      showWhenAdded_ = false;
      show();
    }
  });
  addListener(EventType::RemovedFromStage, [this](Event& event) {
    if (event.target == this) detach();
  });
  // While the form is up it is the only thing the learner works with: a press
  // on it must not also start something in the scene below (a drag on the
  // board). Clicks still reach the window, where the form handles them.
  addListener(EventType::Press, [](Event& event) { event.consume(); });
}

EmailAddressCollector::~EmailAddressCollector() {
  if (timer_) globals_.platform.scheduler.cancelTimer(timer_);
  detach();
}

// ---- Counting ----

void EmailAddressCollector::readCounter() {
  platform::Storage& storage = globals_.platform.storage;
  counter_ = 0;
  const auto text = storage.read(CounterFile);
  if (!text) return;
  if (const auto parsed = parseCounter(*text))
    counter_ = *parsed;
  else
    storage.hold(CounterFile, "it holds no number");
}

void EmailAddressCollector::saveCounter(platform::Storage::IfHeld ifHeld) {
  // A counter that cannot be saved is logged by the storage, which knows
  // why; the run goes on, and the next run counts from the old value.
  globals_.platform.storage.save(CounterFile, std::to_string(counter_), ifHeld);
}

void EmailAddressCollector::onTimer() {
  if (counter_ < 4) {
    ++counter_;
    saveCounter(platform::Storage::IfHeld::Keep);
  } else if (counter_ == 4) {
    if (built_ && stage())
      show();
    else
      showWhenAdded_ = true;
  }
}

// ---- Building ----

void EmailAddressCollector::build() {
  built_ = true;
  Stage* stage = this->stage();

  parts_.rectangle = std::make_shared<Shape>();
  parts_.rectangle->setName("rectangle");
  parts_.rectangle->fillRect(0, 0, BackdropSize, BackdropSize, BackdropGrey);
  parts_.rectangle->setPosition(stage->stageWidth() / 2.0 - BackdropSize / 2,
                                stage->stageHeight() / 2.0 - BackdropSize / 2);

  buildForm();
  buildCloseControl();
  addChild(parts_.TheForm);
  addChild(parts_.circle);

  // The list lies in its holder only while it is open, so this measures the
  // form without it.
  measured_ = parts_.TheForm->localBounds();
  if (!measured_.isEmpty()) {
    aspect1_ = measured_.width / measured_.height;
    aspect2_ = measured_.height / measured_.width;
  }
  setVisible(false);
}

void EmailAddressCollector::buildForm() {
  platform::TextRasterizer& text = globals_.platform.text;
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
  intro->setText("We thank you for selecting " + productTitle_ +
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
  parts_.t2 = input(text, "t2", 180, 140, 220, 28, false);
  form->addChild(parts_.t2);

  form->addChild(label(text, "Email:", 75, 180, 100, formatF1()));
  form->addChild(label(text, "*", 55, 180, 100, formatF4()));
  parts_.t4 = input(text, "t4", 180, 180, 220, 28, false);
  form->addChild(parts_.t4);

  form->addChild(label(text, "Message:", 75, 220, 100, formatF1()));
  parts_.t6 = input(text, "t6", 180, 220, 220, 56, true);
  form->addChild(parts_.t6);

  parts_.r1 = std::make_shared<RadioButton>(text, nullptr, "Male");
  parts_.r1->setName("r1");
  parts_.r1->setPosition(190, 343);
  parts_.r1->setScale(2);
  form->addChild(parts_.r1);
  parts_.r2 = std::make_shared<RadioButton>(text, parts_.r1->group(), "Female");
  parts_.r2->setName("r2");
  parts_.r2->setPosition(270, 343);
  parts_.r2->setScale(2);
  form->addChild(parts_.r2);

  parts_.ch = std::make_shared<CheckBox>(text, "Join Our Newsletter", true);
  parts_.ch->setName("ch");
  parts_.ch->setPosition(190, 382);
  parts_.ch->setScale(2);
  form->addChild(parts_.ch);

  form->addChild(label(text, "Gender:", 75, 338, 100, formatF1()));
  form->addChild(label(text, "Newsletter:", 25, 380, 150, formatF1()));
  form->addChild(label(text, "Country:", 75, 288, 100, formatF1()));

  parts_.contry = input(text, "contry", 180, 291, 200, 28, false);
  parts_.contry->addListener(EventType::Change, [this](Event&) { typeAhead(); });
  form->addChild(parts_.contry);

  parts_.submit = std::make_shared<Shape>();
  parts_.submit->setName("submit");
  parts_.submit->fillRect(0, 0, 200, 30, 0xD0CECE, 1, Border{1, 0x9C9C9C});
  auto submitLabel = label(text, "Submit Form", 0, 2, 200, formatF3());
  submitLabel->setHeight(28);  // inside the button
  parts_.submit->addChild(submitLabel);
  parts_.submit->setPosition(150, 450);
  parts_.submit->addListener(EventType::Click, [this](Event&) { submit(); });
  form->addChild(parts_.submit);

  parts_.G = std::make_shared<Container>();
  parts_.G->setName(DontClose);
  parts_.G->setPosition(385, 170);
  parts_.G->setScale(2);
  form->addChild(parts_.G);

  // 105 wide at scale 2 ends at 595, inside the form's 600; 80 high shows
  // three rows of 20.
  parts_.dropDownList = std::make_shared<ScrollList>(text, 105, 80);
  parts_.dropDownList->setName(DontClose);
  parts_.dropDownList->setPosition(0, 20);
  parts_.dropDownList->setItems(std::vector<std::string>(TheCountries.begin(), TheCountries.end()));
  // Choosing an item puts its name into the field; that is no typing, so
  // the type-ahead does not run (setText sends no Change).
  parts_.dropDownList->addListener(EventType::Change, [this](Event&) {
    if (parts_.dropDownList->selectedIndex() >= 0) parts_.contry->setText(parts_.dropDownList->selectedLabel());
  });
}

void EmailAddressCollector::buildCloseControl() {
  platform::TextRasterizer& text = globals_.platform.text;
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
  circle->addListener(EventType::Click, [this](Event&) { hide(); });
  parts_.circle = circle;
}

void EmailAddressCollector::attach(Stage& stage) {
  if (stage_ == &stage) return;
  detach();
  stage_ = &stage;
  resizeListener_ = stage.addListener(EventType::Resize, [this](Event&) { fit(); });
  if (shown_) clickListener_ = stage.addListener(EventType::Click, [this](Event& e) { onWindowClick(e); });
}

void EmailAddressCollector::detach() {
  // The stage may be gone already (it lets its children go without telling
  // them); it is alive exactly when this form still lies on it.
  if (stage_ && stage() == stage_) {
    stage_->removeListener(resizeListener_);
    if (clickListener_) stage_->removeListener(clickListener_);
  }
  stage_ = nullptr;
  resizeListener_ = clickListener_ = 0;
}

// ---- Showing, hiding and fitting ----

void EmailAddressCollector::show() {
  if (!stage_) return;
  shown_ = true;
  if (!clickListener_)
    clickListener_ = stage_->addListener(EventType::Click, [this](Event& e) { onWindowClick(e); });
  setVisible(true);
  addChild(parts_.rectangle);
  addChild(parts_.TheForm);
  addChild(parts_.circle);
  fit();
}

void EmailAddressCollector::hide() {
  shown_ = false;
  if (stage_ && clickListener_) stage_->removeListener(clickListener_);
  clickListener_ = 0;
  setVisible(false);
  // Typing must not go on into a field nobody can see (and a phone's
  // keyboard must go away with the form).
  if (stage_) {
    if (TextField* focus = stage_->focus(); focus && focus->isInside(this)) stage_->setFocus(nullptr);
  }
}

void EmailAddressCollector::fit() {
  if (!stage_ || !built_ || measured_.isEmpty()) return;
  const double W = stage_->stageWidth(), H = stage_->stageHeight();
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

void EmailAddressCollector::onWindowClick(Event& event) {
  DisplayObject* target = event.target;
  const bool lifts = globals_.system == "AND";
  if (target == parts_.contry.get()) {
    openList();
    if (lifts) setY(-180);
    return;
  }
  if (target == parts_.t6.get()) {
    if (lifts) setY(-90);
    return;
  }
  if (parts_.dropDownList->itemIndexOf(target) >= 0) {
    closeList();
    setY(0);
  }
  for (DisplayObject* o = target; o; o = o->parent())
    if (o->parent() && o->parent()->name() == DontClose) return;
  closeList();
  setY(0);
}

void EmailAddressCollector::openList() {
  if (parts_.dropDownList->parent() != parts_.G.get()) parts_.G->addChild(parts_.dropDownList);
}

void EmailAddressCollector::closeList() {
  if (parts_.dropDownList->parent() == parts_.G.get()) parts_.G->removeChild(parts_.dropDownList.get());
}

void EmailAddressCollector::typeAhead() {
  ScrollList& list = *parts_.dropDownList;
  list.clearSelection();
  const std::string typed = lowerAscii(parts_.contry->text());
  for (int i = 0; i < list.length(); ++i) {
    if (lowerAscii(list.itemLabel(i)).compare(0, typed.size(), typed) == 0) {
      list.setSelectedIndex(i);
      list.scrollToIndex(i);
      return;
    }
  }
}

// ---- Submitting ----

void EmailAddressCollector::submit() {
  parts_.status_txt->setText("");
  if (parts_.t2->text().empty()) {
    parts_.status_txt->setText("Please enter your name");
    return;
  }
  if (parts_.t4->text().empty()) {
    parts_.status_txt->setText("Please enter your email");
    return;
  }
  hide();
  send();
  // Counted at once, whatever the answer: the form does not come back.
  ++counter_;
  saveCounter(platform::Storage::IfHeld::SetAside);
}

void EmailAddressCollector::send() {
  platform::Services& platform = globals_.platform;
  const char* gender = "None";
  if (parts_.r1->chosen())
    gender = "Male";
  else if (parts_.r2->chosen())
    gender = "Femail";  // the value the newsletter server expects
  const platform::FormFields fields = {
      {"userName", parts_.t2->text()},
      {"userEmail", parts_.t4->text()},
      {"userMsg", parts_.t6->text()},
      {"userCountry", parts_.contry->text()},
      {"userKids", "System: " + platform.system.osName() + " " + platform.system.osVersion() + " Product: " +
                       productTitle_ + " Version: " + platform.system.appVersion() + " for " + globals_.system},
      {"userGender", gender},
      {"userNewsletter", parts_.ch->ticked() ? "true" : "false"},
  };
  std::weak_ptr<DisplayObject> self = weak_from_this();
  platform.http.postForm("https://" + host_ + FormPath, fields, PostTimeLimitSeconds,
                         [self](const platform::HttpResponse& response) {
                           if (auto alive = self.lock())
                             static_cast<EmailAddressCollector*>(alive.get())->onAnswer(response);
                         });
}

void EmailAddressCollector::onAnswer(const platform::HttpResponse& response) {
  // Only the outcome is logged: the body may echo what the learner entered.
  if (!response.ok) {
    platform::debugLog("newsletter: the sign-up post failed: " + response.error);
    return;
  }
  if (response.status < 200 || response.status >= 300) {
    platform::debugLog("newsletter: the sign-up post failed: the server answered with status " +
                      std::to_string(response.status));
    return;
  }
  emptyFields();
}

void EmailAddressCollector::emptyFields() {
  parts_.t2->setText("");
  parts_.t4->setText("");
  parts_.t6->setText("");
  parts_.contry->setText("");
  parts_.r1->setChosen(false);
  parts_.r2->setChosen(false);
  parts_.ch->setTicked(false);
}

}  // namespace lumeno
