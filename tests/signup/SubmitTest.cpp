// Submitting the form: the two checks, the post's variables, the counter,
// the answer, failures (the sign-up kept and sent at the next start), a
// build without a host, and what reaches the log.
#include <gtest/gtest.h>

#include "signup/SignupRig.h"

namespace lumeno::testing {
namespace {

using lumeno::platform::FormFields;
using lumeno::platform::HttpResponse;

// ok is true for any status, so answer(500) stands for a server that did reply; the form has to
// look at the status as well to tell a taken sign-up from a refused one.
HttpResponse answer(int status, std::string body = "result=ok") {
  HttpResponse r;
  r.ok = true;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Sets only the error text; ok and status keep the defaults of HttpResponse, which is how a post
// that got no reply looks.
HttpResponse noAnswer(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

constexpr std::uint32_t Blue = 0x003399, Red = 0xFF0000;

TEST(SignupSubmit, TheNameIsAskedForFirstThenTheEmail) {
  SignupRig rig;
  // The rig starts with the counter at 4, the value at which the five-minute timer brings the form
  // up, so the buttons can be clicked from here on.
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.click(*p.submit);
  EXPECT_EQ(p.status_txt->text(), "Please enter your name") << "also when the e-mail is empty too";

  rig.type(*p.emailField, "dana@example.org");
  rig.click(*p.submit);
  EXPECT_EQ(p.status_txt->text(), "Please enter your name");

  rig.type(*p.nameField, "Dana");
  // With the name filled in and the e-mail emptied, the first check passes and only the second can
  // stop the press.
  p.emailField->setText("");
  rig.click(*p.submit);
  EXPECT_EQ(p.status_txt->text(), "Please enter your email");

  EXPECT_TRUE(rig.form->isShown());
  EXPECT_TRUE(rig.platform.http.requests.empty());
  // A refused press must not count. At 4 the form comes back in the next run, whereas 5 would keep
  // it away for good.
  EXPECT_EQ(rig.counterFile(), "4");
  EXPECT_EQ(p.status_txt->format().color, 0xFF0000u);
}

TEST(SignupSubmit, AValidFormIsPostedWithEveryVariableAndTheCounterAdvancesAtOnce) {
  SignupRig rig;
  // These are set after the rig has built the form, so userKids can hold them only if the form
  // asks the system later than in its constructor.
  rig.platform.system.osNameValue = "Linux";
  rig.platform.system.osVersionValue = "6.1.0-18-amd64";
  rig.platform.system.appVersionValue = "1.0.0";
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.fillRequired("Dana Levi", "dana@example.org");
  rig.type(*p.messageField, "Shalom & thanks");
  rig.click(*p.femaleButton);
  rig.type(*p.countryField, "ge");
  // Clicking the first row of the list replaces the typed "ge" with "Georgia". The assertion after
  // it ends the test here if the list gives another country, before the posted fields are
  // compared.
  rig.clickListRow(0);
  ASSERT_EQ(p.countryField->text(), "Georgia");
  rig.click(*p.submit);

  EXPECT_TRUE(rig.form->isShown()) << "up until the answer";
  EXPECT_TRUE(rig.form->isSending());
  ASSERT_EQ(rig.platform.http.requests.size(), 1u);
  const auto& request = rig.platform.http.requests[0];
  EXPECT_EQ(request.url, "https://news.example.org/tolm/form_parse.php");
  EXPECT_DOUBLE_EQ(request.timeoutSeconds, 30);
  // The comparison covers the order of the variables as well as their values, and other tests read
  // them by position, so a variable added or moved changes both.
  const FormFields expected = {
      {"userName", "Dana Levi"},
      {"userEmail", "dana@example.org"},
      {"userMsg", "Shalom & thanks"},
      {"userCountry", "Georgia"},
      {"userKids", "System: Linux 6.1.0-18-amd64 Product: Lumeno Hebrew Version: 1.0.0 for AND"},
      {"userGender", "Femail"},
      {"userNewsletter", "true"},
  };
  EXPECT_EQ(request.fields, expected);
  EXPECT_EQ(rig.counterFile(), "5") << "counted before the answer arrives";
  EXPECT_EQ(rig.form->Counter(), 5);
  EXPECT_EQ(p.status_txt->text(), SignupForm::Sending);
  EXPECT_EQ(p.status_txt->format().color, Blue);
  EXPECT_TRUE(rig.platform.storage.files.count(KeptSignup::FileName)) << "kept before the answer";
}

struct ChoiceCase {
  const char* chosen;  // "maleButton", "femaleButton" or nullptr
  bool untick;
  std::string gender, newsletter;
};

TEST(SignupSubmit, GenderAndNewsletterAreSentAsChosen) {
  const ChoiceCase cases[] = {
      {nullptr, false, "None", "true"},   // untouched: nothing chosen, box ticked
      {"maleButton", false, "Male", "true"},
      {"femaleButton", true, "Femail", "false"},
      {nullptr, true, "None", "false"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.chosen ? c.chosen : "none") + (c.untick ? ", unticked" : ""));
    // A new rig for each case gives an untouched form and an empty request list, so requests[0] is
    // this case's own post. The system option ends up at the tail of userKids: "for PC" here, "for
    // AND" by default.
    SignupRig rig({.system = "PC"});
    rig.fiveMinutes();
    const auto& p = rig.parts();
    rig.fillRequired();
    // nullptr has to be ruled out first, since a std::string cannot be made from it. A name other
    // than "maleButton" clicks the female button.
    if (c.chosen) rig.click(std::string(c.chosen) == "maleButton" ? *p.maleButton : *p.femaleButton);
    // The box starts ticked, so a single click unticks it and the post says "false".
    if (c.untick) rig.click(*p.newsletterBox);
    rig.click(*p.submit);
    ASSERT_EQ(rig.platform.http.requests.size(), 1u);
    const FormFields& fields = rig.platform.http.requests[0].fields;
    // The untouched message and country are still sent, as empty values, so there are seven
    // variables in every case and the positions below hold.
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>("userMsg", "")));
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>("userCountry", "")));
    EXPECT_EQ(fields[4].second, "System: TestOS 1.0 Product: Lumeno Hebrew Version: 1.0.0 for PC");
    EXPECT_EQ(fields[5], (std::pair<std::string, std::string>("userGender", c.gender)));
    EXPECT_EQ(fields[6], (std::pair<std::string, std::string>("userNewsletter", c.newsletter)));
  }
}

TEST(SignupSubmit, TheAnswerEmptiesTheFieldsAndClearsTheChoices) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.fillRequired();
  rig.type(*p.messageField, "Hello");
  rig.type(*p.countryField, "Israel");
  rig.click(*p.maleButton);
  rig.click(*p.submit);
  ASSERT_EQ(rig.platform.http.requests.size(), 1u);
  EXPECT_EQ(p.nameField->text(), "Dana Levi") << "nothing changes before the answer";

  rig.platform.http.respond(0, answer(200));
  for (auto* field : {p.nameField.get(), p.emailField.get(), p.messageField.get(), p.countryField.get()})
    EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(p.maleButton->chosen());
  EXPECT_FALSE(p.femaleButton->chosen());
  // Clearing leaves the box unticked; it does not go back to the ticked state in which the form
  // starts.
  EXPECT_FALSE(p.newsletterBox->ticked());
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_EQ(rig.counterFile(), "5");
  EXPECT_FALSE(rig.platform.storage.files.count(KeptSignup::FileName)) << "taken: nothing is kept";
}

struct FailureCase {
  const char* what;
  HttpResponse response;
};

// A failed post keeps the sign-up, and the form stays up saying so (in blue:
// nothing is wrong that the learner must mend).
TEST(SignupSubmit, AFailedPostIsKeptAndTheFormSaysItWillBeSentLater) {
  // The first two never got a reply, the last two got one with a bad status. Both kinds must end
  // the same way: sign-up kept, form up, one line in the log.
  const FailureCase cases[] = {
      {"no answer", noAnswer("Could not connect to the server")},
      {"time limit", noAnswer("Timeout was reached")},
      {"server error", answer(500, "")},
      {"not found", answer(404, "")},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    SignupRig rig;
    rig.fiveMinutes();
    const auto& p = rig.parts();
    rig.fillRequired();
    rig.type(*p.messageField, "Hello");
    rig.click(*p.femaleButton);
    rig.click(*p.submit);
    ASSERT_EQ(rig.platform.http.requests.size(), 1u);
    rig.platform.http.respond(0, c.response);
    EXPECT_EQ(p.nameField->text(), "Dana Levi");
    EXPECT_EQ(p.emailField->text(), "dana@example.org");
    EXPECT_EQ(p.messageField->text(), "Hello");
    EXPECT_TRUE(p.femaleButton->chosen());
    EXPECT_TRUE(p.newsletterBox->ticked());
    EXPECT_TRUE(rig.form->isShown()) << "up, saying so";
    EXPECT_FALSE(rig.form->isSending());
    // SentLater is right only because the sign-up was stored at the press; when storing fails as
    // well, the form shows NotSent in red.
    EXPECT_EQ(p.status_txt->text(), SignupForm::SentLater);
    EXPECT_EQ(p.status_txt->format().color, Blue);
    EXPECT_TRUE(rig.platform.storage.files.count(KeptSignup::FileName));
    EXPECT_EQ(rig.counterFile(), "5") << "so the form does not come back";
    ASSERT_EQ(rig.log.size(), 1u);
    EXPECT_NE(rig.log[0].find("failed"), std::string::npos);
  }
}

// While its post is on its way the form says so, and a second press sends
// nothing; closed meanwhile, it stays closed whatever the answer.
TEST(SignupSubmit, WhileThePostIsOnItsWayNothingMoreIsSent) {
  SignupRig rig;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.fillRequired();
  rig.click(*p.submit);
  rig.click(*p.submit);
  EXPECT_EQ(rig.platform.http.requests.size(), 1u);
  EXPECT_EQ(p.status_txt->text(), SignupForm::Sending);
  rig.click(*p.circle);
  EXPECT_FALSE(rig.form->isShown());
  // A failure normally leaves the form up with a message. Here it was closed first, so the answer
  // may only settle the stored sign-up, which stays for the next start.
  rig.platform.http.respond(0, answer(500));
  EXPECT_FALSE(rig.form->isShown()) << "closed, it stays closed";
  EXPECT_FALSE(rig.form->visible());
  EXPECT_TRUE(rig.platform.storage.files.count(KeptSignup::FileName));
  EXPECT_EQ(rig.counterFile(), "5");
}

// A sign-up that could not be kept either (a folder that cannot be written)
// is told as not sent, in red; a second press tries again.
TEST(SignupSubmit, ASignupThatCannotBeKeptIsToldAsNotSentAndCanBeTriedAgain) {
  SignupRig rig;
  // Writes fail only from here on, after the rig has put the counter file in place, so the form
  // still comes up at five minutes.
  rig.platform.storage.failWrites = true;
  rig.fiveMinutes();
  const auto& p = rig.parts();
  rig.fillRequired();
  rig.click(*p.submit);
  rig.platform.http.respond(0, noAnswer("Could not resolve host: news.example.org"));
  EXPECT_TRUE(rig.form->isShown());
  EXPECT_EQ(p.status_txt->text(), SignupForm::NotSent);
  EXPECT_EQ(p.status_txt->format().color, Red);
  rig.click(*p.submit);
  // The first request keeps its place in the list after its answer, so the second try is number 1
  // and is answered with respond(1, ...).
  ASSERT_EQ(rig.platform.http.requests.size(), 2u);
  EXPECT_EQ(p.status_txt->text(), SignupForm::Sending);
  rig.platform.http.respond(1, answer(200));
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_EQ(p.nameField->text(), "");
}

// The run after a failed post sends the kept sign-up, though the form never
// comes back, and once it is taken no later run sends it again.
TEST(SignupSubmit, ASignupNotSentGoesAtTheNextStartWithoutTheForm) {
  SignupRig rig;
  rig.fiveMinutes();
  rig.fillRequired();
  rig.click(*rig.parts().submit);
  rig.platform.http.respond(0, answer(500));
  // The root shares ownership of the form, so it must be removed there and reset in the rig before
  // it is destroyed. The rig's platform lives on, and its storage carries the kept file and the
  // counter into the next runs.
  rig.root->removeChild(rig.form.get());
  rig.form.reset();  // the run ends

  // Run 0 must send the kept sign-up and have it taken; run 1 starts with nothing kept and must
  // send nothing. Request 0 is the failed post and request 1 the repeat, so the total stays at 2.
  for (int run = 0; run < 2; ++run) {
    auto next = std::make_shared<EmailAddressCollector>(rig.globals, "Lumeno Hebrew", "news.example.org");
    rig.root->addChild(next);
    rig.platform.scheduler.advance(SignupSender::Settings{}.startWaitSeconds);
    if (run == 0) {
      ASSERT_EQ(rig.platform.http.requests.size(), 2u);
      EXPECT_EQ(rig.platform.http.requests[1].fields, rig.platform.http.requests[0].fields);
      rig.platform.http.respond(1, answer(200));
      EXPECT_FALSE(rig.platform.storage.files.count(KeptSignup::FileName));
    }
    // An hour is well past the five-minute timer; with the counter at 5 the form must still stay
    // away.
    rig.platform.scheduler.advance(3600);
    EXPECT_FALSE(next->isShown());
    rig.root->removeChild(next.get());
  }
  EXPECT_EQ(rig.platform.http.requests.size(), 2u);
  EXPECT_EQ(rig.counterFile(), "5");
}

// A sign-up that cannot be sent is never asked for: without a host the form
// does not come up, the counter keeps its value, and the log says why, once.
TEST(SignupSubmit, WithoutANewsletterHostTheFormNeverComesUp) {
  SignupRig rig({.host = ""});
  // The line is there as soon as the form is built, before any timer has run, and the last size
  // check shows that the later hour adds no second one.
  ASSERT_EQ(rig.log.size(), 1u);
  EXPECT_NE(rig.log[0].find("no newsletter host"), std::string::npos) << rig.log[0];
  EXPECT_NE(rig.log[0].find("never comes up"), std::string::npos) << rig.log[0];
  rig.fiveMinutes();
  rig.platform.scheduler.advance(3600);
  EXPECT_FALSE(rig.form->isShown());
  EXPECT_FALSE(rig.form->visible());
  EXPECT_EQ(rig.counterFile(), "4");
  EXPECT_TRUE(rig.platform.http.requests.empty());
  EXPECT_EQ(rig.log.size(), 1u);
  // A form that never comes up must not catch clicks either: the point has to hit the scene
  // beneath it.
  EXPECT_EQ(rig.stage.hitTest({400, 240}), rig.scene.get()) << "the scene stays reachable";
}

TEST(SignupSubmit, WithoutANewsletterHostRunsAreStillCounted) {
  SignupRig rig({.counterFile = "2", .host = ""});
  rig.fiveMinutes();
  EXPECT_EQ(rig.counterFile(), "3");
  EXPECT_FALSE(rig.form->isShown());
}

TEST(SignupSubmit, NameEmailAndMessageNeverReachTheLog) {
  const std::string name = "Zelda Quorrin", email = "zq-7731@mail.example", message = "private words 4417";
  const auto check = [&](const std::vector<std::string>& log) {
    // The search is for fragments, not whole values, because the echoed answer is form-encoded:
    // "Zelda+Quorrin" does not contain "Zelda Quorrin", but it does contain "Zelda".
    for (const std::string& line : log) {
      EXPECT_EQ(line.find("Zelda"), std::string::npos) << line;
      EXPECT_EQ(line.find("Quorrin"), std::string::npos) << line;
      EXPECT_EQ(line.find("zq-7731"), std::string::npos) << line;
      EXPECT_EQ(line.find("4417"), std::string::npos) << line;
    }
  };
  // A refusal whose answer echoes the fields, and a success.
  const std::string echo = "userName=Zelda+Quorrin&userEmail=zq-7731%40mail.example&userMsg=private+words+4417";
  const HttpResponse answers[] = {answer(500, echo), answer(200, echo)};
  for (const auto& response : answers) {
    SignupRig rig;
    rig.platform.storage.failWrites = true;  // one more log line
    rig.fiveMinutes();
    rig.fillRequired(name, email);
    rig.type(*rig.parts().messageField, message);
    rig.click(*rig.parts().submit);
    ASSERT_EQ(rig.platform.http.requests.size(), 1u);
    rig.platform.http.respond(0, response);
    // Without this, an empty log would pass the check without testing anything.
    EXPECT_FALSE(rig.log.empty());
    check(rig.log);
  }
}

TEST(SignupSubmit, AnAnswerAfterTheFormIsGoneIsIgnored) {
  SignupRig rig;
  rig.fiveMinutes();
  rig.fillRequired();
  rig.click(*rig.parts().submit);
  ASSERT_EQ(rig.platform.http.requests.size(), 1u);
  // This copy keeps the name field alive after the form is gone, so its text can show whether the
  // late answer still emptied it.
  const auto name = rig.parts().nameField;
  std::weak_ptr<EmailAddressCollector> gone = rig.form;
  rig.root->removeChild(rig.form.get());
  rig.form.reset();
  // Proves that no other owner keeps the form alive; otherwise the answer below would reach a
  // living form and the test would show nothing.
  ASSERT_TRUE(gone.expired());
  rig.platform.http.respond(0, answer(200));  // must not reach the destroyed form
  EXPECT_EQ(name->text(), "Dana Levi");
}

}  // namespace
}  // namespace lumeno::testing
