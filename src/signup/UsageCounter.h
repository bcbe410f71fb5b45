#pragma once
// UsageCounter: how far the learner is with the sign-up, kept in the file
// "mailAddress.ini" of the private storage folder. Below 4 it counts the runs
// that last five minutes; at 4 the form is due, five minutes into every run;
// a submitted form moves it to 5, and the form never comes again.
//
// The file holds the number as text. A missing file counts as 0. So does one
// that cannot be read, or that holds anything but an optionally signed run
// of decimal digits (spaces around it aside): the storage then holds it as it
// is (logged once), the runs are not saved over it, and only a submitted form
// sets it aside to write its count. A number too large for an int counts as
// the largest one.

#include <optional>
#include <string_view>

#include "platform/Storage.h"

namespace lumeno {

class UsageCounter {
 public:
  static constexpr const char* FileName = "mailAddress.ini";
  // The count at which the form is due.
  static constexpr int FormDue = 4;

  // Reads the file. `storage` must outlive this object.
  explicit UsageCounter(platform::Storage& storage);

  int value() const { return value_; }
  // Why the count moves on: a run that lasted five minutes (the app's own
  // doing, which never writes over a held file) or the learner's submitted
  // form (which sets a held file aside).
  enum class Reason { RunCounted, FormSubmitted };

  // One more, saved at once. A count that cannot be saved is logged by the
  // storage, which knows why; the run goes on, and the next run counts from
  // the old value.
  void advance(Reason reason);

  // The file's text as a count (see above); nullopt when it holds none.
  static std::optional<int> parse(std::string_view text);

 private:
  platform::Storage& storage_;
  int value_ = 0;
};

}  // namespace lumeno
