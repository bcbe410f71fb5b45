#pragma once
// The newsletter sign-up form. It counts the runs that last five minutes in
// the counter file "mailAddress.ini" of the private storage folder; from the
// fifth such run on it comes up five minutes after start, until the learner
// submits it once. A counter file that cannot be read, or holds no number, is
// kept as it is (the storage holds it and logs it once): the run counts from 0
// without saving, and only a submitted form sets the file aside to write its
// count. It lies above every scene as the root's top child and is hidden until
// it is due.
//
// Layout (form pixels, before fitting): the introduction across the top, the
// name, e-mail, message and country fields with their labels, the gender
// buttons, the newsletter box and the submit button; the country list opens in
// a holder to the right of the fields. A grey backdrop covers the window and
// the close control sits left of the form. The form is scaled, keeping its
// aspect, to fill the window's height (wide windows) or its width (tall ones).

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "display/Container.h"
#include "display/InputField.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "display/controls/CheckBox.h"
#include "display/controls/RadioButton.h"
#include "display/controls/ScrollList.h"
#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "platform/Storage.h"
#include "shell/Globals.h"

namespace lumeno {

class Stage;

class EmailAddressCollector : public Container {
 public:
  static constexpr const char* CounterFile = "mailAddress.ini";
  static constexpr double TimerSeconds = 300;  // five minutes into the run
  static constexpr double PostTimeLimitSeconds = 30;
  static constexpr const char* FormPath = "/tolm/form_parse.php";
  // The name of the list and its holder: clicks inside them keep the list open.
  static constexpr const char* DontClose = "dontClose";

  // Hides itself, reads the counter file and starts the five-minute timer
  // when the counter is at most 4 (below 4 the timer only counts the run; at 4
  // it shows the form). `globals` must outlive the form; its `system` decides
  // the lifts and is reported in the post. `productTitle` goes into the
  // introduction and the post. The post goes to "https://" + `newsletterHost`
  // + FormPath; with an empty host nothing could be sent, so the form never
  // comes up (runs are still counted) and the log says so once.
  // Hold it in a std::shared_ptr and add it to the display as the root's top
  // child: it builds itself when it is first added, and needs nothing more.
  EmailAddressCollector(Globals& globals, std::string productTitle,
                        std::string newsletterHost = build::NewsletterHost);
  ~EmailAddressCollector() override;

  // The usage counter as it stands (what the file holds after the last save).
  int Counter() const { return counter_; }
  // True while the form is up.
  bool isShown() const { return shown_; }
  // True once the form's parts exist (the first time it was on the stage).
  bool isBuilt() const { return built_; }

  // The form's parts, for tests and diagnostics; all nullptr until built.
  // Names as in the layout: t2 name, t4 e-mail, t6 message, contry country.
  struct Parts {
    std::shared_ptr<Container> TheForm;
    std::shared_ptr<Shape> rectangle;  // the backdrop
    std::shared_ptr<Shape> circle;     // the close control
    std::shared_ptr<TextField> intro;
    std::shared_ptr<TextField> status_txt;
    std::shared_ptr<InputField> t2, t4, t6, contry;
    std::shared_ptr<RadioButton> r1, r2;
    std::shared_ptr<CheckBox> ch;
    std::shared_ptr<Shape> submit;
    std::shared_ptr<Container> G;  // holds the list while it is open
    std::shared_ptr<ScrollList> dropDownList;
  };
  const Parts& parts() const { return parts_; }

  // TheForm's content size, measured once when it was built (0 before).
  double formContentWidth() const { return measured_.width; }
  double formContentHeight() const { return measured_.height; }

 private:
  void readCounter();
  void saveCounter(platform::Storage::IfHeld ifHeld);
  void onTimer();

  void build();
  void buildForm();
  void buildCloseControl();
  void attach(Stage& stage);
  void detach();

  void show();
  void hide();
  void fit();
  void onWindowClick(Event& event);
  void openList();
  void closeList();
  void typeAhead();

  void submit();
  void send();
  void onAnswer(const platform::HttpResponse& response);
  void emptyFields();

  Globals& globals_;
  std::string productTitle_;
  std::string host_;
  int counter_ = 0;
  platform::Scheduler::TimerId timer_ = 0;

  bool built_ = false;
  bool shown_ = false;
  bool showWhenAdded_ = false;  // the timer fired before the form was on a stage
  Parts parts_;
  Rect measured_;  // TheForm's content bounds, measured once
  double aspect1_ = 1;  // TheFormAspect1: width / height
  double aspect2_ = 1;  // TheFormAspect2: height / width

  Stage* stage_ = nullptr;  // the stage the listeners below are on
  ListenerId resizeListener_ = 0;
  ListenerId clickListener_ = 0;
};

}  // namespace lumeno
