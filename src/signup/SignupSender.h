#pragma once
// SignupSender: gets a submitted sign-up to the newsletter server, also when
// it cannot go at once (no network, a refused connection, a server error, no
// answer within the time limit, or the app quit while the post was on its
// way).
//
// A submitted sign-up is kept in the private storage folder (KeptSignup,
// through the storage's rules: written whole under a fresh name and renamed,
// readable by the user alone) before its post starts, and the file goes
// only when the server has taken it (a status of 200 to 299). A kept
// sign-up is posted again:
//   - in the run it failed in, after 1 minute and then after 5 more (a
//     server's hiccup or a network that drops for a moment has passed by
//     then, and a server that is down is not pressed);
//   - at each later start, 20 seconds in (the network of a machine just
//     woken is up by then), and again after 1 and 5 minutes;
//   - in at most 5 runs: when it has failed in the fifth, it is given up,
//     with one line in the log, and its file goes (it holds the learner's
//     name and address, of no use to anyone once given up).
// So a machine that is offline for a while gets its sign-up out at the
// first start with a network, and one that never has one makes at most 15
// posts. The runs and tries are counted in the file before each run's
// first post, so a run that quits mid-post counts too; a run that cannot
// count them (the folder cannot be written) does not post, as it could not
// remove the file after a success either.
//
// Before a later post the file is read again, and a success removes it
// only while it holds the sign-up that was posted: a second running
// instance that sent it already, or a newer sign-up submitted meanwhile, is
// never sent again or lost. A damaged file is held as the storage holds any
// (kept as it is, said once) and never posted.
//
// Only outcomes reach the log, never a field of the sign-up.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "signup/KeptSignup.h"
#include "signup/SignupPost.h"

namespace lumeno {

// How a sign-up is sent again (tests make the waits and time limit short).
struct SignupSendingSettings {
  double postTimeLimitSeconds = SignupPost::TimeLimitSeconds;
  // From the start of a later run to its first post.
  double startWaitSeconds = 20;
  // After a run's first failed post, and after its second: the run's posts
  // are these and one.
  std::vector<double> retryWaitsSeconds = {60, 300};
  int maxRuns = 5;
};

class SignupSender {
 public:
  using Settings = SignupSendingSettings;

  // What the submitted sign-up's own post came to.
  enum class Outcome {
    Sent,     // the server took it
    Kept,     // not sent now; it is kept and sent later
    NotKept,  // not sent, and it could not be kept either
  };

  // `services` must outlive this object (the storage, the scheduler, the
  // form post and the system facts are used). With an empty `host` nothing
  // is ever posted, also not a kept sign-up (a build without a newsletter
  // server). Otherwise a kept sign-up's first post of this run is planned
  // here.
  SignupSender(platform::Services& services, std::string host, std::string productTitle,
               const std::string& platformTag, Settings settings = {});
  ~SignupSender();
  SignupSender(const SignupSender&) = delete;
  SignupSender& operator=(const SignupSender&) = delete;

  // Keeps the entry (in place of any kept before: this is the learner's own
  // doing, so a damaged file is set aside first) and posts it; `told` runs
  // with the outcome when the answer is known.
  void submit(const SignupEntry& entry, std::function<void(Outcome)> told);

  // Posts on their way.
  int postsInFlight() const { return inFlight_; }
  // Whether a post of a kept sign-up is planned in this run.
  bool retryPlanned() const { return timer_ != 0; }

 private:
  // The planned post of the kept sign-up.
  void tryAgain();
  void send(const KeptSignup& kept, std::function<void(Outcome)> told, bool wasKept);
  void failed(const std::string& why);
  void plan(double seconds);
  // Removes the file when it still holds `entry`.
  void forget(const SignupEntry& entry);
  void giveUp(const std::string& why);
  // The kept sign-up in the file now; nullopt when there is none (a damaged
  // one is held here).
  std::optional<KeptSignup> readKept();

  platform::Services& services_;
  SignupPost post_;
  Settings settings_;
  bool canSend_;
  // What the file holds as far as this run knows (the last text it wrote or read).
  std::optional<KeptSignup> kept_;
  int postsThisRun_ = 0;  // posts of the kept sign-up in this run
  int inFlight_ = 0;
  platform::Scheduler::TimerId timer_ = 0;
};

}  // namespace lumeno
