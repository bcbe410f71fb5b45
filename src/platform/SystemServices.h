#pragma once
// Facts about the operating system and the few things the app asks of it.

#include <string>

namespace lumeno::platform {

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // The operating system's name ("Linux") and version (its release).
  virtual std::string osName() const = 0;
  virtual std::string osVersion() const = 0;

  // The app's own version number ("1.0.0").
  virtual std::string appVersion() const = 0;

  // Opens `url` in the system browser. Returns false when that failed.
  virtual bool openUrl(const std::string& url) = 0;

  // Ends the app: the event loop stops after the current turn and releases
  // its resources. Never returns to an unwound stack: it only asks the loop.
  virtual void quitApp() = 0;

  // A uniform random number in [0, 1).
  virtual double random() = 0;

  // The seconds field of the local clock, 0 to 59.
  virtual int localClockSeconds() const = 0;

  // Gives the memory the allocator holds free back to the system (the pages
  // of freed blocks that it would keep for later). For a moment after much
  // was freed: a scene change.
  virtual void giveBackFreeMemory() = 0;

  // Seconds on a steady clock, counted from a fixed moment (the app's
  // start): for how long something took. Never goes back, whatever the
  // local clock does.
  virtual double steadySeconds() const = 0;

  // The local date and time to the minute, "2027-01-05T16:20": for when
  // something was done.
  virtual std::string localDateTime() const = 0;
};

}  // namespace lumeno::platform
