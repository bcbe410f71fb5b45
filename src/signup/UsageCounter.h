#pragma once
// UsageCounter: how far the learner is with the sign-up, kept in the file
// "mailAddress.ini" of the private storage folder. Below 4 it counts the runs
// that last five minutes; at 4 the form is due, five minutes into every run;
// a submitted form moves it to 5, and the form never comes again.
//
// The file holds the number as text. A missing or unreadable file, or one
// that holds anything but an optionally signed run of decimal digits (spaces
// around it aside), counts as 0; a number too large for an int as the
// largest one.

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
  // One more: a run counted, or the form submitted; saved at once. A count
  // that cannot be saved is logged by the storage, which knows why; the run
  // goes on, and the next run counts from the old value.
  void advance();

  // The file's text as a count (see above).
  static int parse(std::string_view text);

 private:
  platform::Storage& storage_;
  int value_ = 0;
};

}  // namespace lumeno
