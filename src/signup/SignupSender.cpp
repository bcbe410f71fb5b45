/*
 * Stores a sign-up, posts it, and repeats the post on a timer until it is taken or its runs are
 * used up. Both submit and the timer's tryAgain save the file first and then go through send,
 * whose answer leads to forget on success or to failed, which plans the next post, waits for
 * another start or gives up. The file is the authority and is read again before it is acted on;
 * kept_ mirrors it between reads.
 */
#include "signup/SignupSender.h"

#include <cmath>
#include <utility>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace lumeno {

namespace {

using IfHeld = platform::Storage::IfHeld;

std::string times(int n) { return n == 1 ? "once" : std::to_string(n) + " times"; }
std::string runsText(int n) { return n == 1 ? "1 run" : std::to_string(n) + " runs"; }

}  // namespace

// The host is copied into post_, not moved, because canSend_ still has to test it afterwards.
SignupSender::SignupSender(platform::Services& services, std::string host, std::string productTitle,
                           const std::string& platformTag, Settings settings)
    : services_(services),
      post_(services.http, services.system, host, std::move(productTitle), platformTag),
      settings_(std::move(settings)),
      canSend_(!host.empty()) {
  if (!canSend_) return;
  kept_ = readKept();
  if (kept_) plan(settings_.startWaitSeconds);
}

// The timer's callback captures this, so it must not outlive the object. Answers still on their
// way are stopped by post_, which is destroyed along with the sender.
SignupSender::~SignupSender() {
  if (timer_) services_.scheduler.cancelTimer(timer_);
}

void SignupSender::submit(const SignupEntry& entry, std::function<void(Outcome)> told) {
  if (!canSend_) {
    if (told) told(Outcome::NotKept);
    return;
  }
  // A new sign-up starts afresh: its own post is this run's first.
  if (timer_) services_.scheduler.cancelTimer(timer_);
  timer_ = 0;
  // Set before send, so that a failure of this post picks the first retry wait.
  postsThisRun_ = 1;
  KeptSignup kept;
  kept.entry = entry;
  const std::string text = kept.format();
  bool wasKept = false;
  if (text.size() > KeptSignup::MaxBytes)
    platform::debugLog("newsletter: the sign-up is larger than " + std::to_string(KeptSignup::MaxBytes / 1024) +
                       " KiB, so it is not kept to be sent again");
  else
    wasKept = services_.storage.save(KeptSignup::FileName, text, IfHeld::SetAside);
  if (wasKept) kept_ = kept;
  send(kept, std::move(told), wasKept);
}

void SignupSender::tryAgain() {
  if (inFlight_ > 0) return;  // that post's answer decides what comes next
  std::optional<KeptSignup> kept = readKept();
  kept_ = kept;
  if (!kept) return;  // sent meanwhile by another running instance, or damaged (held)
  // Only a run's first post counts as a new run. With maxRuns at 5, a file that says 4 becomes 5
  // and is posted, while one that already says 5 is given up without a post.
  if (postsThisRun_ == 0) {
    if (kept->runs >= settings_.maxRuns) {
      giveUp("newsletter: the kept sign-up was posted " + times(kept->tries) + " in " + runsText(kept->runs) +
             " and never taken");
      return;
    }
    ++kept->runs;
  }
  ++kept->tries;
  // Counted before the post, or not posted: a run that quits mid-post
  // counts, and a file that cannot be written could not be removed after a
  // success either (the storage has said why).
  if (!services_.storage.save(KeptSignup::FileName, kept->format(), IfHeld::Keep)) return;
  kept_ = kept;
  ++postsThisRun_;
  send(*kept, nullptr, true);
}

void SignupSender::send(const KeptSignup& kept, std::function<void(Outcome)> told, bool wasKept) {
  ++inFlight_;
  // The answer comes after the caller's KeptSignup may be gone, so the callback carries its own
  // copy to compare with the file and kept_.
  const SignupEntry entry = kept.entry;
  post_.send(entry, settings_.postTimeLimitSeconds,
             [this, entry, told = std::move(told), wasKept](const SignupPost::Answer& answer) {
               --inFlight_;
               if (answer.taken) {
                 forget(entry);
                 if (told) told(Outcome::Sent);
                 return;
               }
               if (!wasKept) {
                 platform::debugLog("newsletter: the sign-up post failed (" + answer.failure +
                                    "), and the sign-up could not be kept to be sent later");
                 if (told) told(Outcome::NotKept);
                 return;
               }
               // A late failure of an older post must not use up the retries of a sign-up
               // submitted since.
               if (kept_ && kept_->entry == entry)
                 failed(answer.failure);
               else
                 platform::debugLog("newsletter: the sign-up post failed (" + answer.failure +
                                    "); a newer sign-up has taken its place");
               if (told) told(Outcome::Kept);
             });
}

// Needs kept_ to be set, which send checks before calling.
void SignupSender::failed(const std::string& why) {
  const std::string line = "newsletter: the sign-up post failed (" + why + ")";
  const int postsPerRun = 1 + static_cast<int>(settings_.retryWaitsSeconds.size());
  if (postsThisRun_ < postsPerRun) {
    // With waits of 60 and 300 a run has 3 posts: after the first, index 0 gives 60 seconds; after
    // the second, index 1 gives 300; after the third no wait is left and the run count decides.
    const double wait = settings_.retryWaitsSeconds[static_cast<std::size_t>(postsThisRun_ - 1)];
    platform::debugLog(line + "; it is kept and posted again in " + std::to_string(std::lround(wait)) +
                       " seconds");
    plan(wait);
  } else if (kept_->runs >= settings_.maxRuns) {
    giveUp(line + "; it was posted " + times(kept_->tries) + " in " + runsText(kept_->runs));
  } else {
    platform::debugLog(line + "; it is kept and posted again at the next start");
  }
}

void SignupSender::plan(double seconds) {
  if (timer_) services_.scheduler.cancelTimer(timer_);
  timer_ = services_.scheduler.startTimer(seconds, [this] {
    // Cleared first, because this timer has fired: tryAgain may lead to a new plan, which would
    // otherwise cancel a spent id.
    timer_ = 0;
    tryAgain();
  });
}

// If B was submitted while A was being posted, A's success finds B in the file and leaves the
// file, kept_ and any planned post to B.
void SignupSender::forget(const SignupEntry& entry) {
  std::optional<KeptSignup> kept = readKept();
  if (kept && kept->entry == entry) {
    services_.storage.remove(KeptSignup::FileName);
    kept.reset();
  }
  kept_ = kept;
  if (!kept_ && timer_) {
    services_.scheduler.cancelTimer(timer_);
    timer_ = 0;
  }
}

void SignupSender::giveUp(const std::string& why) {
  const bool removed = services_.storage.remove(KeptSignup::FileName);
  platform::debugLog(why + ", so it is given up" + (removed ? " and its file removed" : ""));
  kept_.reset();
}

std::optional<KeptSignup> SignupSender::readKept() {
  const std::optional<std::string> text = services_.storage.read(KeptSignup::FileName, KeptSignup::MaxBytes);
  if (!text) return std::nullopt;  // none, or held (the storage has said why)
  std::optional<KeptSignup> kept = KeptSignup::parse(*text);
  if (!kept) services_.storage.hold(KeptSignup::FileName, "it holds no whole sign-up");
  return kept;
}

}  // namespace lumeno
