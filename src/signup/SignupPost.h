#pragma once
// SignupPost: sends what the learner entered in the sign-up form to the
// newsletter server, as an HTTPS form post to "https://" + host + Path with a
// time limit, and hears the answer. Only the outcome is logged, never the
// body (it may echo what the learner entered).

#include <functional>
#include <memory>
#include <string>

#include "platform/HttpClient.h"
#include "platform/SystemServices.h"

namespace lumeno {

// What the form holds when it is submitted.
struct SignupEntry {
  enum class Gender { None, Male, Female };
  std::string name, email, message, country;
  Gender gender = Gender::None;
  bool newsletter = true;
};

class SignupPost {
 public:
  static constexpr const char* Path = "/tolm/form_parse.php";
  static constexpr double TimeLimitSeconds = 30;

  // `http` and `system` (which names the operating system and the app's
  // version in the post) must outlive this object, and so must
  // `platformTag`, the build's platform tag ("AND", "IOS" or "PC"), read at
  // each post. `productTitle` goes into the post.
  SignupPost(platform::HttpClient& http, platform::SystemServices& system, std::string host,
             std::string productTitle, const std::string& platformTag);
  ~SignupPost();
  SignupPost(const SignupPost&) = delete;
  SignupPost& operator=(const SignupPost&) = delete;

  // The fields of the post, in the order the server reads them: userName,
  // userEmail, userMsg, userCountry, userKids (the system, the product and
  // its version, the platform tag), userGender ("None", "Male" or "Femail",
  // the value the server expects) and userNewsletter ("true" or "false").
  platform::FormFields fields(const SignupEntry& entry) const;

  // Posts the entry. `accepted` runs when the server answers with a status
  // of 200 to 299; a failed post or another status is logged and changes
  // nothing. An answer that comes after this object is gone reaches nothing.
  void send(const SignupEntry& entry, std::function<void()> accepted);

 private:
  platform::HttpClient& http_;
  platform::SystemServices& system_;
  std::string host_;
  std::string productTitle_;
  const std::string& platformTag_;
  // Answers report back through this token, which dies with this object.
  std::shared_ptr<SignupPost*> alive_;
};

}  // namespace lumeno
