/*
 * Turns a sign-up entry into named form fields, posts them over HTTPS and reduces the response to
 * taken or a reason for failure. The fields combine the entry with the product title, the system
 * facts and the platform tag, and send passes them to the HTTP client. The response can arrive
 * after this object is destroyed, so the callback looks at alive_ before it reports anything.
 */
#include "signup/SignupPost.h"

#include <utility>


namespace lumeno {

namespace {

const char* genderValue(SignupEntry::Gender gender) {
  switch (gender) {
    case SignupEntry::Gender::Male:
      return "Male";
    case SignupEntry::Gender::Female:
      return "Femail";  // the value the newsletter server expects
    case SignupEntry::Gender::None:
      break;
  }
  return "None";
}

}  // namespace

SignupPost::SignupPost(platform::HttpClient& http, platform::SystemServices& system, std::string host,
                       std::string productTitle, const std::string& platformTag)
    : http_(http),
      system_(system),
      host_(std::move(host)),
      productTitle_(std::move(productTitle)),
      platformTag_(platformTag),
      alive_(std::make_shared<SignupPost*>(this)) {}

SignupPost::~SignupPost() { *alive_ = nullptr; }

platform::FormFields SignupPost::fields(const SignupEntry& entry) const {
  return {
      {"userName", entry.name},
      {"userEmail", entry.email},
      {"userMsg", entry.message},
      {"userCountry", entry.country},
      {"userKids", "System: " + system_.osName() + " " + system_.osVersion() + " Product: " + productTitle_ +
                       " Version: " + system_.appVersion() + " for " + platformTag_},
      {"userGender", genderValue(entry.gender)},
      {"userNewsletter", entry.newsletter ? "true" : "false"},
  };
}

void SignupPost::send(const SignupEntry& entry, double timeLimitSeconds,
                      std::function<void(const Answer&)> answered) {
  std::weak_ptr<SignupPost*> alive = alive_;
  http_.postForm("https://" + host_ + Path, fields(entry), timeLimitSeconds,
                 [alive, answered = std::move(answered)](const platform::HttpResponse& response) {
                   const auto post = alive.lock();
                   // The lock fails once the token is gone; the null test covers a token that is
                   // still held elsewhere after the destructor cleared it.
                   if (!post || !*post) return;
                   Answer answer;
                   // The client's own error comes first, as there is no status to judge then.
                   // Otherwise 200 and 299 count as taken, while 300 gives "the server answered
                   // with status 300".
                   if (!response.ok)
                     answer.failure = response.error;
                   else if (response.status < 200 || response.status >= 300)
                     answer.failure = "the server answered with status " + std::to_string(response.status);
                   else
                     answer.taken = true;
                   if (answered) answered(answer);
                 });
}

}  // namespace lumeno
