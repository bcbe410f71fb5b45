#pragma once
// KeptSignup: a sign-up that has not reached the newsletter server yet, as
// it is kept between runs in the file "pendingSignup.txt" of the private
// storage folder, and the file's text.
//
// The text is line by line (UTF-8), one space between a line's name and
// its value:
//
//   lumeno-signup 1          format and version
//   runs 2                   runs of the app that have posted it (1 to MaxRuns)
//   tries 4                  posts started in those runs (at least `runs`)
//   name Dana%20Levi         the form's fields, every byte below "!", "%"
//   email dana@example.org   and DEL written as %XX; an empty field is its
//   message                  name alone
//   country Israel
//   gender Female            None, Male or Female
//   newsletter 1             1 or 0
//   end                      nothing may follow
//
// A text that breaks any of these rules is damaged as a whole (parse gives
// nothing): a sign-up is read whole or not at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "signup/SignupPost.h"

namespace lumeno {

struct KeptSignup {
  static constexpr const char* FileName = "pendingSignup.txt";
  static constexpr int FormatVersion = 1;
  // The form's fields have no length limit of their own: a message pasted
  // in may be long. A sign-up whose text is larger is sent but not kept.
  static constexpr std::size_t MaxBytes = 256 * 1024;
  // Figures beyond these are damage.
  static constexpr int MaxCount = 1000;

  SignupEntry entry;
  int runs = 1;
  int tries = 1;

  std::string format() const;
  static std::optional<KeptSignup> parse(std::string_view text);

  bool operator==(const KeptSignup&) const = default;
};

}  // namespace lumeno
