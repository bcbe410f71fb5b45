#include "signup/EmailAddressCollector.h"

#include <utility>

#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace lumeno {

EmailAddressCollector::EmailAddressCollector(Globals& globals, std::string productTitle, std::string newsletterHost)
    : globals_(globals),
      productTitle_(productTitle),
      counter_(globals.platform.storage),
      post_(globals.platform.http, globals.platform.system, newsletterHost, std::move(productTitle), globals.system) {
  setName("EmailAddressCollector");
  setVisible(false);
  // A sign-up that could not be sent must not be asked for: without a host
  // the form never comes up (the runs are still counted, for a build that
  // has one).
  const bool canSend = !newsletterHost.empty();
  if (!canSend)
    platform::debugLog("newsletter: no newsletter host is set in this build, so the sign-up form never comes up");
  const int count = counter_.value();
  if (count < UsageCounter::FormDue || (count == UsageCounter::FormDue && canSend))
    timer_ = globals_.platform.scheduler.startTimer(TimerSeconds, [this] {
      timer_ = 0;
      onTimer();
    });

  addListener(EventType::AddedToStage, [this](Event& event) {
    if (event.target != this) return;
    Stage* stage = this->stage();
    if (!stage) return;
    if (!form_) build();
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
  // The same for keys: it is modal, so no key reaches the scene below while
  // it is up. Escape closes it, as the close control does.
  setModal(true);
  addListener(EventType::KeyDown, [this](Event& event) { onKey(event); });
}

EmailAddressCollector::~EmailAddressCollector() {
  if (timer_) globals_.platform.scheduler.cancelTimer(timer_);
  detach();
}

// ---- Counting ----

void EmailAddressCollector::onTimer() {
  const int count = counter_.value();
  if (count < UsageCounter::FormDue) {
    counter_.advance(UsageCounter::Reason::RunCounted);
  } else if (count == UsageCounter::FormDue) {
    if (form_ && stage())
      show();
    else
      showWhenAdded_ = true;
  }
}

// ---- Building ----

void EmailAddressCollector::build() {
  Stage* stage = this->stage();
  form_ = std::make_unique<SignupForm>(
      globals_.platform.text, productTitle_, stage->stageWidth(), stage->stageHeight(), [this] { submit(); },
      [this] { hide(); });
  addChild(form_->parts().TheForm);
  addChild(form_->parts().circle);
  setVisible(false);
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
  addChild(form_->parts().rectangle);
  addChild(form_->parts().TheForm);
  addChild(form_->parts().circle);
  fit();
}

void EmailAddressCollector::hide() {
  shown_ = false;
  if (stage_ && clickListener_) stage_->removeListener(clickListener_);
  clickListener_ = 0;
  // Typing must not go on into a field nobody can see (and a phone's
  // keyboard must go away with the form); no focus stays on what hides.
  if (stage_) {
    const DisplayObject* control = stage_->keyFocus();
    const TextField* field = stage_->focus();
    if ((control && control->isInside(this)) || (field && field->isInside(this))) stage_->setKeyFocus(nullptr);
  }
  setVisible(false);
}

void EmailAddressCollector::fit() {
  if (!stage_ || !form_) return;
  form_->fit(stage_->stageWidth(), stage_->stageHeight());
}

// ---- Clicks ----

void EmailAddressCollector::onWindowClick(Event& event) {
  // "AND": the form lifts itself while a lower field is edited, above the
  // phone's keyboard.
  if (const auto offset = form_->onWindowClick(event.target, globals_.system == "AND")) setY(*offset);
}

// ---- Keys ----

void EmailAddressCollector::onKey(Event& event) {
  using platform::Key;
  if (!shown_) return;
  const platform::KeyEvent& key = event.key;
  const bool inCountry = stage_ && stage_->focus() == form_->parts().countryField.get();
  switch (key.key) {
    case Key::Escape:
      // The open list first, then the form.
      if (key.repeat) break;
      if (form_->listOpen()) {
        form_->closeList();
        setY(0);
      } else {
        hide();
      }
      break;
    case Key::Tab:
      // On to another field: the list goes, as a click elsewhere closes it.
      if (form_->listOpen()) {
        form_->closeList();
        setY(0);
      }
      return;  // the stage moves the focus
    case Key::Up:
    case Key::Down:
      if (inCountry) form_->stepInList(key.key == Key::Down ? 1 : -1);
      break;
    case Key::Enter:
      if (key.repeat) break;
      if (inCountry && form_->chooseFromList())
        setY(0);
      else
        submit();
      break;
    default:
      break;
  }
  event.consume();
}

// ---- Submitting ----

void EmailAddressCollector::submit() {
  if (!form_->checkRequired()) return;
  hide();
  post_.send(form_->entry(), [this] { form_->emptyFields(); });
  // Counted at once, whatever the answer: the form does not come back.
  counter_.advance(UsageCounter::Reason::FormSubmitted);
}

}  // namespace lumeno
