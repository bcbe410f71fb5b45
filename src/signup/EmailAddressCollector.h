#pragma once
// The newsletter sign-up: the usage counter (UsageCounter), the form
// (SignupForm) and its post (SignupPost), put together. The counter counts
// the runs that last five minutes; from the fifth such run on the form comes
// up five minutes after start, until the learner submits it once. It lies
// above every scene as the root's top child and is hidden until it is due.
// While it is up it is modal: the keyboard stays in it. Tab goes round its
// fields and buttons in reading order; in the country field Up and Down move
// through the list (opening it) and Enter puts the country chosen into the
// field; Enter anywhere else submits (Enter and Space on a focused button
// or box press it); Escape closes the open list, else the form.

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "content/Globals.h"
#include "display/Container.h"
#include "display/Geometry.h"
#include "platform/Scheduler.h"
#include "signup/SignupForm.h"
#include "signup/SignupPost.h"
#include "signup/UsageCounter.h"

namespace lumeno {

class Stage;

class EmailAddressCollector : public Container {
 public:
  static constexpr const char* CounterFile = UsageCounter::FileName;
  static constexpr double TimerSeconds = 300;  // five minutes into the run
  static constexpr double PostTimeLimitSeconds = SignupPost::TimeLimitSeconds;
  static constexpr const char* FormPath = SignupPost::Path;
  static constexpr const char* DontClose = SignupForm::DontClose;
  using Parts = SignupForm::Parts;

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
  int Counter() const { return counter_.value(); }
  // True while the form is up.
  bool isShown() const { return shown_; }
  // True once the form's parts exist (the first time it was on the stage).
  bool isBuilt() const { return form_ != nullptr; }

  // The form's parts, for tests and diagnostics; all nullptr until built.
  const Parts& parts() const { return form_ ? form_->parts() : unbuilt_; }

  // TheForm's content size, measured once when it was built (0 before).
  double formContentWidth() const { return form_ ? form_->measured().width : 0; }
  double formContentHeight() const { return form_ ? form_->measured().height : 0; }

 private:
  void onTimer();

  void build();
  void attach(Stage& stage);
  void detach();

  void show();
  void hide();
  void fit();
  void onWindowClick(Event& event);
  void onKey(Event& event);
  void submit();

  Globals& globals_;
  std::string productTitle_;
  UsageCounter counter_;
  SignupPost post_;
  platform::Scheduler::TimerId timer_ = 0;

  std::unique_ptr<SignupForm> form_;
  Parts unbuilt_;
  bool shown_ = false;
  bool showWhenAdded_ = false;  // the timer fired before the form was on a stage

  Stage* stage_ = nullptr;  // the stage the listeners below are on
  ListenerId resizeListener_ = 0;
  ListenerId clickListener_ = 0;
};

}  // namespace lumeno
