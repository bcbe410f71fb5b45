#pragma once
// SignupPost: sends what the learner entered in the sign-up form to the
// newsletter server, as an HTTPS form post to "https://" + host + Path with a
// time limit, and hears the answer: taken (a status of 200 to 299) or not,
// and why not. It logs nothing itself; whoever logs the outcome must never
// log the answer's body (it may echo what the learner entered).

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
  bool operator==(const SignupEntry&) const = default;
};

class SignupPost {
 public:
  static constexpr const char* Path = "/tolm/form_parse.php";
  // The time limit a post has when none is given.
  static constexpr double TimeLimitSeconds = 30;

  // What the server did with a post.
  struct Answer {
    bool taken = false;
    std::string failure;  // when not taken: why, for the log ("the server answered with status 500")
  };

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

  // Posts the entry, giving up after `timeLimitSeconds`; `answered` runs on
  // a later turn of the loop with what came of it. An answer that comes
  // after this object is gone reaches nothing.
  void send(const SignupEntry& entry, double timeLimitSeconds, std::function<void(const Answer&)> answered);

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
