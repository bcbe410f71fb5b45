#include "signup/SignupPost.h"

#include <utility>

#include "platform/Log.h"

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

void SignupPost::send(const SignupEntry& entry, std::function<void()> accepted) {
  std::weak_ptr<SignupPost*> alive = alive_;
  http_.postForm("https://" + host_ + Path, fields(entry), TimeLimitSeconds,
                 [alive, accepted = std::move(accepted)](const platform::HttpResponse& response) {
                   const auto post = alive.lock();
                   if (!post || !*post) return;
                   if (!response.ok) {
                     platform::debugLog("newsletter: the sign-up post failed: " + response.error);
                     return;
                   }
                   if (response.status < 200 || response.status >= 300) {
                     platform::debugLog("newsletter: the sign-up post failed: the server answered with status " +
                                        std::to_string(response.status));
                     return;
                   }
                   if (accepted) accepted();
                 });
}

}  // namespace lumeno
