// Getting a sign-up to the server on the test backends: kept before its
// post, removed only when the server took it, posted again within the run
// and at later starts (a new sender on the same storage is a new start),
// given up after the last run, and never sent once more after it was taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/testing/TestPlatform.h"
#include "signup/SignupSender.h"

namespace lumeno::testing {
namespace {

using lumeno::platform::HttpResponse;
using Outcome = SignupSender::Outcome;

HttpResponse answer(int status) {
  HttpResponse r;
  r.ok = true;
  r.status = status;
  r.body = "echo userName=Dana";
  return r;
}

HttpResponse noAnswer(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

SignupEntry dana() {
  SignupEntry e;
  e.name = "Dana Levi";
  e.email = "dana@example.org";
  e.message = "Shalom";
  e.country = "Israel";
  e.gender = SignupEntry::Gender::Female;
  return e;
}

class SignupSenderTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setLogSink([this](std::string_view line) { log.emplace_back(line); }); }
  void TearDown() override {
    sender.reset();
    platform::setLogSink({});
  }

  // A new run of the app: a new sender on the same storage (the one before
  // it is gone, with whatever post it had on its way).
  SignupSender& start() {
    sender.reset();
    sender = std::make_unique<SignupSender>(fakes.services, "news.example.org", "Lumeno Hebrew", tag);
    return *sender;
  }
  std::optional<KeptSignup> keptFile() const {
    const auto it = fakes.storage.files.find(KeptSignup::FileName);
    if (it == fakes.storage.files.end()) return std::nullopt;
    return KeptSignup::parse(it->second);
  }
  bool fileThere() const { return fakes.storage.files.count(KeptSignup::FileName) != 0; }
  std::size_t posts() const { return fakes.http.requests.size(); }
  void answerLast(const HttpResponse& response) { fakes.http.respond(posts() - 1, response); }
  int linesWith(const std::string& part) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // Runs the clock on by `seconds`.
  void wait(double seconds) { fakes.scheduler.advance(seconds); }

  platform::testing::TestPlatform fakes;
  const std::string tag = "PC";
  std::unique_ptr<SignupSender> sender;
  std::vector<std::string> log;
};

// Every way a post can fail keeps the sign-up, written before the post
// started; only a taken post removes it.
TEST_F(SignupSenderTest, ASignupIsKeptBeforeItsPostAndGoesOnlyWhenTheServerTookIt) {
  const struct {
    const char* what;
    HttpResponse response;
    std::optional<Outcome> told;  // nullopt: the run ends before the answer
  } cases[] = {
      {"taken", answer(200), Outcome::Sent},
      {"taken, another 2xx", answer(204), Outcome::Sent},
      {"no network", noAnswer("Could not resolve host: news.example.org"), Outcome::Kept},
      {"refused", noAnswer("Couldn't connect to server"), Outcome::Kept},
      {"a server error", answer(500), Outcome::Kept},
      {"a refusal by the server", answer(403), Outcome::Kept},
      {"no answer in time", noAnswer("Timeout was reached"), Outcome::Kept},
      {"the app quits mid-post", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes.storage.files.clear();
    fakes.http.requests.clear();
    log.clear();
    std::optional<Outcome> told;
    start().submit(dana(), [&](Outcome o) { told = o; });
    ASSERT_EQ(posts(), 1u);
    const auto kept = keptFile();
    ASSERT_TRUE(kept) << "kept before the post's answer";
    EXPECT_EQ(kept->entry, dana());
    EXPECT_EQ(kept->runs, 1);
    EXPECT_EQ(kept->tries, 1);
    EXPECT_FALSE(told);
    if (c.told) answerLast(c.response);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(fileThere(), c.told != Outcome::Sent);
    EXPECT_EQ(log.size(), c.told == Outcome::Kept ? 1u : 0u);
    if (c.told == Outcome::Kept) {
      EXPECT_NE(log[0].find("kept and posted again in 60 seconds"), std::string::npos) << log[0];
      EXPECT_EQ(log[0].find("Dana"), std::string::npos) << "no field of the sign-up in the log: " << log[0];
    }
  }
}

// Within the run: after 1 minute, then after 5 more; then nothing until the
// next start, which posts 20 s in (counting the run before it posts), and
// after 1 and 5 minutes again. A taken post ends it all.
TEST_F(SignupSenderTest, AKeptSignupIsPostedAgainWithGrowingWaitsAndAtTheNextStart) {
  start().submit(dana(), {});
  answerLast(answer(503));
  wait(59);
  EXPECT_EQ(posts(), 1u);
  wait(1);
  ASSERT_EQ(posts(), 2u) << "a minute after the failure";
  EXPECT_EQ(keptFile()->tries, 2);
  EXPECT_EQ(keptFile()->runs, 1) << "the same run";
  answerLast(noAnswer("Timeout was reached"));
  wait(299);
  EXPECT_EQ(posts(), 2u);
  wait(1);
  ASSERT_EQ(posts(), 3u) << "five minutes after the second failure";
  answerLast(answer(500));
  EXPECT_NE(log.back().find("posted again at the next start"), std::string::npos) << log.back();
  EXPECT_FALSE(sender->retryPlanned());
  wait(24 * 3600);
  EXPECT_EQ(posts(), 3u) << "three posts in a run at most";

  start();
  EXPECT_TRUE(sender->retryPlanned());
  wait(19);
  EXPECT_EQ(posts(), 3u);
  wait(1);
  ASSERT_EQ(posts(), 4u) << "20 s into the next run";
  EXPECT_EQ(keptFile()->runs, 2) << "counted before the post";
  EXPECT_EQ(keptFile()->tries, 4);
  EXPECT_EQ(fakes.http.requests[3].fields, fakes.http.requests[0].fields) << "the same sign-up";
  EXPECT_EQ(fakes.http.requests[3].url, "https://news.example.org/tolm/form_parse.php");
  answerLast(noAnswer("Could not resolve host: news.example.org"));
  wait(60);
  ASSERT_EQ(posts(), 5u);
  answerLast(answer(200));
  EXPECT_FALSE(fileThere());
  EXPECT_FALSE(sender->retryPlanned());
  wait(24 * 3600);
  start();
  wait(24 * 3600);
  EXPECT_EQ(posts(), 5u) << "taken once, never sent again";
  EXPECT_FALSE(sender->retryPlanned());
}

// Five runs that fail every post: the fifth's last failure gives it up, in
// one line, and removes the file; later starts post nothing. A run that
// ended mid-post counts as one that tried.
TEST_F(SignupSenderTest, AfterTheLastRunItIsGivenUpInOneLine) {
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run == 1) {
      start().submit(dana(), {});
    } else {
      start();
      wait(20);
    }
    answerLast(answer(500));
    wait(60);
    if (run == 3) {
      // This run quits while its second post is on its way.
      EXPECT_EQ(keptFile()->tries, 8);
      continue;
    }
    answerLast(answer(500));
    wait(300);
    answerLast(answer(500));
    EXPECT_EQ(fileThere(), run < 5);
  }
  EXPECT_EQ(posts(), 3u + 3 + 2 + 3 + 3);
  ASSERT_EQ(linesWith("given up"), 1);
  EXPECT_NE(log.back().find("given up"), std::string::npos);
  EXPECT_NE(log.back().find("posted 14 times in 5 runs"), std::string::npos) << log.back();
  EXPECT_NE(log.back().find("file removed"), std::string::npos) << log.back();
  for (int run = 0; run < 2; ++run) {
    start();
    wait(24 * 3600);
  }
  EXPECT_EQ(posts(), 14u);
  EXPECT_EQ(linesWith("given up"), 1);
}

// A run that ends mid-post in the last run leaves a file whose runs are all
// used: the next start gives it up without a post.
TEST_F(SignupSenderTest, AFileWhoseRunsAreUsedIsGivenUpAtStartWithoutAPost) {
  KeptSignup kept;
  kept.entry = dana();
  kept.runs = 5;
  kept.tries = 11;
  fakes.storage.files[KeptSignup::FileName] = kept.format();
  start();
  wait(20);
  EXPECT_EQ(posts(), 0u);
  EXPECT_FALSE(fileThere());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("posted 11 times in 5 runs and never taken, so it is given up"), std::string::npos) << log[0];
}

// A damaged file is held as the storage holds any: said once, never posted,
// never written over by the app itself; a new sign-up sets it aside.
TEST_F(SignupSenderTest, ADamagedKeptFileIsHeldAndNeverPosted) {
  const std::string damaged = "lumeno-signup 1\nruns 1\ntries 1\nname Da";
  fakes.storage.files[KeptSignup::FileName] = damaged;
  start();
  wait(24 * 3600);
  start();
  wait(24 * 3600);
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(fakes.storage.files.at(KeptSignup::FileName), damaged);
  EXPECT_EQ(fakes.storage.writes, 0);
  // The storage holds it from the first reading on (a new run's storage
  // would say it once more).
  ASSERT_EQ(linesWith("is damaged (it holds no whole sign-up)"), 1);
  EXPECT_EQ(log.size(), 1u);

  std::optional<Outcome> told;
  sender->submit(dana(), [&](Outcome o) { told = o; });
  EXPECT_EQ(fakes.storage.files.at(std::string(KeptSignup::FileName) + ".damaged"), damaged);
  ASSERT_TRUE(keptFile());
  EXPECT_EQ(keptFile()->entry, dana());
  answerLast(answer(500));
  EXPECT_EQ(told, Outcome::Kept);
}

// Another running instance of the app sends the sign-up and removes the
// file, or the learner submits a newer one: nothing is sent twice, and the
// newer one is neither lost nor removed by the older one's success.
TEST_F(SignupSenderTest, WhatAnotherPostDidMeanwhileIsRespected) {
  start().submit(dana(), {});
  answerLast(answer(500));
  fakes.storage.files.erase(KeptSignup::FileName);  // the other instance sent it
  wait(24 * 3600);
  EXPECT_EQ(posts(), 1u);

  // An older sign-up's post on its way while a newer one is submitted.
  KeptSignup older;
  older.entry = dana();
  older.entry.name = "Old Name";
  fakes.storage.files[KeptSignup::FileName] = older.format();
  start();
  wait(20);
  ASSERT_EQ(posts(), 2u);
  std::optional<Outcome> told;
  sender->submit(dana(), [&](Outcome o) { told = o; });
  ASSERT_EQ(posts(), 3u);
  fakes.http.respond(1, answer(200));  // the older one is taken
  ASSERT_TRUE(keptFile());
  EXPECT_EQ(keptFile()->entry, dana()) << "the newer one stays";
  answerLast(answer(500));
  EXPECT_EQ(told, Outcome::Kept);
  wait(60);
  ASSERT_EQ(posts(), 4u);
  EXPECT_EQ(fakes.http.requests[3].fields, fakes.http.requests[2].fields);
  answerLast(answer(200));
  EXPECT_FALSE(fileThere());
}

// A folder that cannot be written: the learner's sign-up is still posted,
// and a failure is told as not kept; a kept one is not posted by a run
// that cannot count it (it could not remove it after a success either).
TEST_F(SignupSenderTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
  fakes.storage.failWrites = true;
  std::optional<Outcome> told;
  start().submit(dana(), [&](Outcome o) { told = o; });
  ASSERT_EQ(posts(), 1u);
  answerLast(noAnswer("Could not resolve host: news.example.org"));
  EXPECT_EQ(told, Outcome::NotKept);
  EXPECT_FALSE(sender->retryPlanned());
  EXPECT_EQ(linesWith("could not be kept to be sent later"), 1);

  KeptSignup kept;
  kept.entry = dana();
  fakes.storage.files[KeptSignup::FileName] = kept.format();
  start();
  wait(24 * 3600);
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(fakes.storage.files.at(KeptSignup::FileName), kept.format());
}

// A build without a newsletter host posts nothing, also not a kept sign-up.
TEST_F(SignupSenderTest, WithoutAHostNothingIsPosted) {
  KeptSignup kept;
  kept.entry = dana();
  fakes.storage.files[KeptSignup::FileName] = kept.format();
  SignupSender hostless(fakes.services, "", "Lumeno Hebrew", tag);
  std::optional<Outcome> told;
  hostless.submit(dana(), [&](Outcome o) { told = o; });
  wait(24 * 3600);
  EXPECT_EQ(told, Outcome::NotKept);
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(fakes.storage.files.at(KeptSignup::FileName), kept.format());
}

}  // namespace
}  // namespace lumeno::testing
